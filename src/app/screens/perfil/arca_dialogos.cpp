/*
 * Implements a dialog that hands out a certificate request as text or file, and another that takes
 * a certificate from a file or from pasted text. File access goes through the platform's dialog
 * service in detached coroutines, which hold a guarded pointer because the user may close the
 * dialog while the system one is still open. Neither dialog talks to the server: the first is
 * given its text when opened, and the second passes what it collected to a callback. Both keep the
 * same fixed width.
 */
#include "screens/perfil/arca_dialogos.h"

#include "core/async/tasks.h"
#include "core/documentos/nombre_de_archivo.h"
#include "core/platform/platform.h"
#include "core/widgets/botones.h"
#include "core/widgets/campo_con_etiqueta.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/snack_bar.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {

constexpr int kAnchoDialogo = 480;

QFont monoespaciada() {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPixelSize(11);
    return f;
}

void alPortapapeles(const QString &texto) {
    if (auto clipboard = platform::services().clipboard) clipboard->setText(texto);
}

// Offers the request as a file; when the dialog fails, the text goes to the clipboard.
async::Task<void> guardarPedido(QPointer<QWidget> dialogo, QString csr, QString nombre) {
    // Only an exception counts as a failure. A save that ends without one, whatever its result,
    // leaves the clipboard untouched.
    bool fallo = false;
    try {
        auto guardado = platform::require(platform::services().fileDialogs, "fileDialogs")
                            .saveFile(QStringLiteral("Guardar pedido de certificado"), nombre, csr.toUtf8(), {});
        co_await std::move(guardado);
    } catch (...) {
        fallo = true;
    }
    if (!fallo) co_return;
    // The text is copied before the dialog is checked, so the fallback also works when the dialog
    // has been closed meanwhile. Only the message needs a living dialog to appear over.
    alPortapapeles(csr);
    if (dialogo)
        snack_bar::show(dialogo, QStringLiteral("No se pudo guardar el archivo: el pedido quedó copiado para que lo pegues."));
}

// Loads a chosen file into the certificate field. An exception ends in a message, while choosing
// no file ends in silence and leaves the field as it was.
async::Task<void> leerCertificado(QPointer<CertificadoDialog> dialogo) {
    std::optional<platform::PickedFile> archivo;
    try {
        auto eleccion = platform::require(platform::services().fileDialogs, "fileDialogs")
                            .openFile(QStringLiteral("Elegir certificado"), {});
        archivo = co_await std::move(eleccion);
    } catch (...) {
        if (dialogo)
            snack_bar::show(dialogo, QStringLiteral("No se pudo abrir el archivo: ") + async::describe(std::current_exception()));
        co_return;
    }
    if (!dialogo || !archivo) co_return;
    // The file's text replaces anything already typed or pasted. It is decoded as UTF-8 and not
    // checked here for being a certificate.
    dialogo->campo()->setPlainText(QString::fromUtf8(archivo->bytes));
}

} // namespace

PedidoDialog *PedidoDialog::abrir(QWidget *parent, const QString &csr, const QString &archivo) {
    auto *d = new PedidoDialog(parent, csr, archivo);
    FormDialog::abrir(d, {});
    return d;
}

QString PedidoDialog::nombreSugerido(const QString &archivo) {
    // Only the base name of what the service suggests, whatever separator it used.
    QString base = archivo;
    // Backslashes become slashes first, so one split handles both: "dir\sub/b.csr" turns into
    // "dir/sub/b.csr", whose last section is "b.csr".
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString nombre = documento::nombreDeArchivo(base.section(QLatin1Char('/'), -1));
    // A name with nothing left after the clean-up would give the save dialog no suggestion, so a
    // fixed one takes its place.
    return nombre.isEmpty() ? QStringLiteral("pedido.csr") : nombre;
}

PedidoDialog::PedidoDialog(QWidget *parent, QString csr, QString archivo)
    : FormDialog({.titulo = QStringLiteral("Pedido de certificado listo"),
                  .confirmar = QStringLiteral("Listo"),
                  .nombreConfirmar = QStringLiteral("listo"),
                  .cancelar = QString(),
                  .confirmarRelleno = true,
                  .anchoMinimo = kAnchoDialogo,
                  .espaciado = 12},
                 parent),
      csr_(std::move(csr)), archivo_(std::move(archivo)) {
    setObjectName(QStringLiteral("pedidoDialog"));
    setFixedWidth(kAnchoDialogo);
    auto *texto = new PlainLabel(
        QStringLiteral("Guardalo o copialo para subirlo en ARCA. La clave queda guardada en el servidor, nunca sale de ahí."));
    texto->setWordWrap(true);
    agregar(texto);
    auto *caja = new QPlainTextEdit(csr_);
    caja->setObjectName(QStringLiteral("pedido"));
    caja->setReadOnly(true);
    // This comes after setReadOnly(), which sets interaction flags of its own. Selection by
    // keyboard lets the text be copied without a mouse.
    caja->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    caja->setFont(monoespaciada());
    caja->setFixedHeight(140);
    caja->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #F3F4F8; border: none; border-radius: 8px;"
                                       " padding: 8px; color: #1B1C22; }"));
    agregar(caja);

    auto *copiar = FormDialog::boton(QStringLiteral("Copiar texto"), QStringLiteral("copiar"));
    copiar->setIcon(material_icons::icon(QStringLiteral("content_copy")));
    // The explicit `this->` is required because the local button named `copiar` hides the method.
    connect(copiar, &QPushButton::clicked, this, [this] { this->copiar(); });
    agregarBoton(copiar);
    auto *guardarArchivo = FormDialog::boton(QStringLiteral("Guardar archivo"), QStringLiteral("guardarArchivo"));
    guardarArchivo->setIcon(material_icons::icon(QStringLiteral("save")));
    connect(guardarArchivo, &QPushButton::clicked, this, [this] { guardar(); });
    agregarBoton(guardarArchivo);
}

void PedidoDialog::copiar() {
    alPortapapeles(csr_);
    snack_bar::show(this, QStringLiteral("Pedido copiado"));
}

// The coroutine receives its own copies of the text and the name, so it can finish after this
// dialog has been deleted.
void PedidoDialog::guardar() { async::detach(guardarPedido(QPointer<QWidget>(this), csr_, nombreSugerido(archivo_))); }

// Answers the callback when the dialog closes: with the field's text if it was confirmed, or with
// no value if it was cancelled or no longer exists. The text is read at that moment and passed on
// untrimmed, even when empty, so the caller decides what counts as blank.
CertificadoDialog *CertificadoDialog::abrir(QWidget *parent, Respuesta respuesta) {
    auto *d = new CertificadoDialog(parent);
    const QPointer<CertificadoDialog> dialogo(d);
    FormDialog::abrir(d, [dialogo, respuesta = std::move(respuesta)](bool cargar) {
        if (!respuesta) return;
        respuesta(cargar && dialogo ? std::optional<QString>(dialogo->campo_->toPlainText()) : std::nullopt);
    });
    return d;
}

CertificadoDialog::CertificadoDialog(QWidget *parent)
    : FormDialog({.titulo = QStringLiteral("Cargar certificado"),
                  .confirmar = QStringLiteral("Cargar"),
                  .nombreConfirmar = QStringLiteral("cargar"),
                  .anchoMinimo = kAnchoDialogo,
                  .espaciado = 0},
                 parent) {
    setObjectName(QStringLiteral("certificadoDialog"));
    setFixedWidth(kAnchoDialogo);
    auto *elegir = botones::nuevo(QStringLiteral("Elegir archivo .crt"), QStringLiteral("elegirArchivo"),
                                  botones::Variante::delineado, QStringLiteral("folder_open"));
    connect(elegir, &QPushButton::clicked, this, [this] { elegirArchivo(); });
    agregar(elegir);
    agregarEspacio(10);
    campo_ = new QPlainTextEdit;
    campo_->setObjectName(QStringLiteral("certificado"));
    campo_->setFont(monoespaciada());
    campo_->setPlaceholderText(QStringLiteral("-----BEGIN CERTIFICATE-----\n...\n-----END CERTIFICATE-----"));
    // Heights follow the field's own font, so setFont() has to come first. With a line spacing of
    // 14 px the field may range from 5 * 14 + 16 = 86 to 8 * 14 + 16 = 128 px.
    const int linea = QFontMetrics(campo_->font()).lineSpacing();
    campo_->setMinimumHeight(5 * linea + 16);
    campo_->setMaximumHeight(8 * linea + 16);
    agregar(campo_con_etiqueta::envolver(QStringLiteral("O pegá el texto del certificado"), campo_));
}

void CertificadoDialog::elegirArchivo() { async::detach(leerCertificado(QPointer<CertificadoDialog>(this))); }
