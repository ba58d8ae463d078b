/*
 * Collects a name, a group and a picture, sends them through the routines repository and leaves
 * the stored exercise in creado_. Two detached coroutines do the waiting: one fills archivo_ and
 * bytes_ from the file picker, the other sends them along with the fields. The dialog may be
 * destroyed while either waits, so each takes a guard first and checks it before touching a member
 * again. guardando_ spans a save and keeps a second one from starting.
 */
#include "screens/rutinas/nuevo_ejercicio_dialog.h"

#include "controllers/escrituras_del_gimnasio.h"
#include "core/catalogo/ejercicios.h"
#include "core/platform/platform.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"
#include "providers/rutinas_providers.h"
#include "screens/rutinas/mensaje_de_falla.h"

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>

namespace {

// The picture scaled to `alto` with rounded corners, for the preview.
QPixmap vistaPrevia(const QImage &imagen, int alto) {
    // The width follows the picture's proportions: 800 × 600 at `alto` 120 becomes 160 × 120, and
    // the result takes that size.
    const QImage escalada = imagen.scaledToHeight(alto, Qt::SmoothTransformation);
    QPixmap out(escalada.size());
    // A new pixmap starts with undefined contents; without this fill the corners left out by the
    // clip would show them.
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath marco;
    marco.addRoundedRect(QRectF(out.rect()), 8, 8);
    p.setClipPath(marco);
    p.drawImage(0, 0, escalada);
    return out;
}

} // namespace

NuevoEjercicioDialog::NuevoEjercicioDialog(QWidget *parent)
    : FormDialog({.titulo = QStringLiteral("Ejercicio propio"),
                  .confirmar = QStringLiteral("Guardar"),
                  .nombreConfirmar = QStringLiteral("guardar"),
                  .anchoMinimo = 380},
                 parent) {
    nombre_ = new AppTextField({.label = QStringLiteral("Nombre")});
    nombre_->setObjectName(QStringLiteral("nombre"));
    nombre_->setFixedWidth(380);
    connect(nombre_, &AppTextField::submitted, this, [this] { confirmar(); });
    agregar(nombre_);
    enfocarAlAbrir(nombre_);

    grupo_ = new QComboBox;
    grupo_->setObjectName(QStringLiteral("grupo"));
    grupo_->addItems(ejercicios::grupos());
    grupo_->setPlaceholderText(QStringLiteral("Grupo muscular"));
    // No group to begin with: the placeholder shows, and guardar() reads an index below 0 as no
    // group.
    grupo_->setCurrentIndex(-1);
    grupo_->setMinimumHeight(44);
    grupo_->setAccessibleName(QStringLiteral("Grupo muscular"));
    agregar(grupo_);

    foto_ = new PlainLabel;
    foto_->setObjectName(QStringLiteral("foto"));
    foto_->hide();
    agregar(foto_);

    elegirFoto_ = FormDialog::boton(QStringLiteral("Agregar foto (opcional)"), QStringLiteral("elegirFoto"));
    elegirFoto_->setIcon(material_icons::icon(QStringLiteral("photo"), palette::primary));
    elegirFoto_->setIconSize(QSize(18, 18));
    connect(elegirFoto_, &QPushButton::clicked, this, [this] { async::detach(elegirFoto()); });
    agregar(elegirFoto_);

    error_ = new PlainLabel;
    error_->setObjectName(QStringLiteral("error"));
    error_->setWordWrap(true);
    error_->setStyleSheet(QStringLiteral("color: #E0505F;"));
    error_->hide();
    agregar(error_);
}

async::Task<void> NuevoEjercicioDialog::elegirFoto() {
    auto alive = async::guard(this);
    std::optional<platform::PickedFile> elegido;
    try {
        auto pedido = platform::require(platform::services().fileDialogs, "fileDialogs")
                          .openFile(QStringLiteral("Foto del ejercicio"), {QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                                                         QStringLiteral("png"), QStringLiteral("webp")});
        elegido = co_await std::move(pedido);
    } catch (...) {
        // A picker that fails is treated like one that was cancelled.
        elegido.reset();
    }
    // `alive` goes first, since the lines below write to members. Cancelling or picking an empty
    // file keeps the picture chosen before.
    if (!alive || !elegido || elegido->bytes.isEmpty()) co_return;
    archivo_ = elegido->name;
    bytes_ = elegido->bytes;
    const QImage imagen = QImage::fromData(*bytes_);
    // A file Qt cannot decode is still kept in bytes_ and sent; its name stands in for the
    // preview.
    if (imagen.isNull()) {
        foto_->setPixmap({});
        foto_->setText(elegido->name);
    } else {
        foto_->setPixmap(vistaPrevia(imagen, 120));
    }
    foto_->show();
    elegirFoto_->setText(QStringLiteral("Cambiar foto"));
}

void NuevoEjercicioDialog::confirmar() {
    // Enter in the name field also lands here, and disabling the button does not stop that, so the
    // flag has to.
    if (guardando_) return;
    const QString nombre = nombre_->text().trimmed();
    if (nombre.isEmpty()) {
        mostrarError(QStringLiteral("Poné el nombre del ejercicio."));
        return;
    }
    async::detach(guardar());
}

async::Task<void> NuevoEjercicioDialog::guardar() {
    auto alive = async::guard(this);
    setGuardando(true);
    mostrarError(QString());
    const QString nombre = nombre_->text().trimmed();
    // The index decides, not the text, so an untouched box gives nullopt rather than an empty
    // group.
    const std::optional<QString> grupo =
        grupo_->currentIndex() >= 0 ? std::optional<QString>(grupo_->currentText()) : std::nullopt;
    std::optional<EjercicioPropioModel> creado;
    QString falla;
    try {
        auto pedido = escrituras_del_gimnasio::crearEjercicio(
            state::container().read(rutinas_providers::rutinasRepositoryProvider), nombre, grupo, bytes_, archivo_);
        creado = co_await std::move(pedido);
    } catch (...) {
        falla = rutinas_falla::mensajeDeFalla(std::current_exception(), QStringLiteral("No pudimos guardarlo."));
    }
    // Nothing of the dialog may be read or written before this check.
    if (!alive) co_return;
    setGuardando(false);
    // `creado` is still empty only when the call threw, so `falla` has been set by then.
    if (!creado) {
        mostrarError(falla);
        co_return;
    }
    // Filled from the service's answer, not from the fields, and before accept() so that creado()
    // is ready when the dialog closes. An own exercise is known by its id and has no codigo.
    creado_ = EjercicioElegido{.nombre = creado->nombre,
                               .codigo = std::nullopt,
                               .ejercicioId = creado->id,
                               .grupo = creado->grupo,
                               .tieneImagen = creado->tieneImagen};
    accept();
}

void NuevoEjercicioDialog::setGuardando(bool guardando) {
    guardando_ = guardando;
    botonConfirmar()->setEnabled(!guardando);
    botonCancelar()->setEnabled(!guardando);
}

// An empty text hides the label, which is how guardar() clears the last failure before trying
// again.
void NuevoEjercicioDialog::mostrarError(const QString &error) {
    error_->setText(error);
    error_->setVisible(!error.isEmpty());
}
