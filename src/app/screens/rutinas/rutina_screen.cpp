/*
 * Shows one routine and runs the actions on it. The constructor builds the page and the title-bar
 * buttons; render() runs again when a watched provider changes and stores the routine it draws in
 * mostrada_. Printing, PDF and editing work from that stored routine, while the link and the
 * deletion go by rutinaId_. The asynchronous actions take their copies and a guard before the
 * first co_await, because the screen can be destroyed while they wait, and touch widgets
 * afterwards only if it is still alive.
 */
#include "screens/rutinas/rutina_screen.h"

#include "controllers/auth_controller.h"
#include "controllers/escrituras_del_gimnasio.h"
#include "core/documentos/impresion.h"
#include "core/navigation/cierre_de_formulario.h"
#include "core/navigation/navigator.h"
#include "core/navigation/simple_page.h"
#include "core/network/validation_errors.h"
#include "core/platform/enlace_externo.h"
#include "core/platform/platform.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/boton_ocupado.h"
#include "core/widgets/form_dialog.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/snack_bar.h"
#include "models/permission_keys.h"
#include "providers/rutinas_providers.h"
#include "screens/login/session_guard.h"
#include "screens/rutinas/rutina_fila.h"
#include "screens/rutinas/rutina_form_screen.h"
#include "screens/rutinas/rutina_pdf.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace rutina_screen {

// Forbidden characters are dropped, not replaced: the member "Ana/Luz" and the routine "Fuerza: A"
// give "Rutina AnaLuz - Fuerza A.pdf". Both names are trimmed first, so spaces at their edges do
// not pile up around the dash.
QString archivo(const QString &socioNombre, const RutinaModel &rutina) {
    const QString nombre = QStringLiteral("Rutina ") + socioNombre.trimmed() + QStringLiteral(" - ") +
                           rutina.nombre.trimmed() + QStringLiteral(".pdf");
    QString limpio;
    limpio.reserve(nombre.size());
    for (const QChar c : nombre) {
        if (QStringView(u"\\/:*?\"<>|").contains(c) || c.category() == QChar::Other_Control) continue;
        limpio += c;
    }
    return limpio;
}

namespace {

async::Task<QByteArray> imagenDeEjercicio(QString ejercicioId) {
    return state::container().read(rutinas_providers::imagenEjercicioProvider(ejercicioId).future());
}

// Falls back to "Gimnasio" when there is no state container, no signed-in user, or a name that is
// missing or blank. Trimming serves the blank test only; the name is returned as stored.
QString nombreDelNegocio() {
    if (!state::hasContainer()) return QStringLiteral("Gimnasio");
    const auto auth = state::container().read(auth_controller::authControllerProvider);
    const auto *user = auth.valueOrNull();
    if (user && *user && (*user)->nombreComercio && !(*user)->nombreComercio->trimmed().isEmpty())
        return *(*user)->nombreComercio;
    return QStringLiteral("Gimnasio");
}

} // namespace

async::Task<QByteArray> pdf(RutinaModel rutina, QString socioNombre) {
    return rutina_pdf::rutinaPdf(nombreDelNegocio(), imagenDeEjercicio, std::move(rutina), std::move(socioNombre));
}

async::Task<documento::Documento> documentoDe(RutinaModel rutina, QString socioNombre) {
    return rutina_pdf::rutinaDocumento(nombreDelNegocio(), imagenDeEjercicio, std::move(rutina), std::move(socioNombre));
}

} // namespace rutina_screen

namespace {

QPushButton *accionDeRutina(const QString &texto, const QString &icono, const QString &nombre) {
    auto *b = new QPushButton(texto);
    b->setObjectName(nombre);
    b->setCursor(Qt::PointingHandCursor);
    b->setIcon(material_icons::icon(icono, palette::primary));
    b->setIconSize(QSize(18, 18));
    b->setProperty("variant", QStringLiteral("outlined"));
    return b;
}

PlainLabel *textoDeRutina(const QString &texto, const QString &nombre, const QString &estilo) {
    auto *l = new PlainLabel(texto);
    l->setObjectName(nombre);
    l->setWordWrap(true);
    l->setStyleSheet(estilo);
    return l;
}

} // namespace

RutinaScreen::RutinaScreen(QString rutinaId, QString socioId, QString socioNombre, QWidget *parent)
    : QWidget(parent), rutinaId_(std::move(rutinaId)), socioId_(std::move(socioId)), socioNombre_(std::move(socioNombre)) {
    consumer_ = new state::Consumer(this, [this] { render(); });
    pagina_ = new PaginaConEstados({.error = [](std::exception_ptr) { return QStringLiteral("No pudimos cargar la rutina."); },
                                    .anchoMaximo = 820,
                                    .margenes = QMargins(16, 16, 16, 24)});
    editar_ = new IconButton(QStringLiteral("edit"), palette::ink, QStringLiteral("Editar"));
    editar_->setObjectName(QStringLiteral("editar"));
    connect(editar_, &QAbstractButton::clicked, this, [this] { editar(); });
    borrar_ = new IconButton(QStringLiteral("delete"), palette::ink, QStringLiteral("Borrar"));
    borrar_->setObjectName(QStringLiteral("borrar"));
    connect(borrar_, &QAbstractButton::clicked, this, [this] { eliminar(); });

    auto *page = new SimplePage(QStringLiteral("Rutina"), pagina_);
    page->addAction(editar_);
    page->addAction(borrar_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    // render() uses pagina_, editar_ and borrar_, so the first render has to wait until all three
    // exist.
    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

void RutinaScreen::render() {
    const auto auth = consumer_->watch(auth_controller::authControllerProvider);
    const auto *user = auth.valueOrNull();
    const bool arma = user && *user && (*user)->hasPermission(permission_keys::armarRutinas);
    const auto estado = consumer_->watch(rutinas_providers::rutinaProvider(rutinaId_));
    // The buttons need both the permission and a loaded routine. They are updated before the early
    // returns below, so a permission change shows even when the routine stays the same.
    editar_->setVisible(arma && estado.hasValue());
    borrar_->setVisible(arma && estado.hasValue());
    const RutinaModel *rutina = pagina_->mostrar(estado);
    if (!rutina) return;
    // An equal routine keeps the widgets already on screen, and with them the state of a button
    // whose request is running. If the page no longer holds any content, it is rebuilt even for an
    // equal routine.
    if (mostrada_ && *mostrada_ == *rutina && pagina_->contenido()) return;
    mostrada_ = *rutina;
    pagina_->mostrarContenido(contenido(*rutina));
}

// The tree is built without a parent and handed by render() to pagina_. Its buttons are created
// again when the routine changes, unlike editar_ and borrar_, which the constructor creates once.
QWidget *RutinaScreen::contenido(const RutinaModel &rutina) {
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    v->addWidget(textoDeRutina(rutina.nombre, QStringLiteral("nombreRutina"), QStringLiteral("font-size: 22px; font-weight: bold;")));
    auto *socio = textoDeRutina(socioNombre_, QStringLiteral("socio"), QStringLiteral("font-size: 15px;"));
    socio->setProperty("role", QStringLiteral("muted"));
    v->addWidget(socio);
    if (rutina.objetivo)
        v->addWidget(textoDeRutina(QStringLiteral("Objetivo: ") + *rutina.objetivo, QStringLiteral("objetivo"),
                                   QStringLiteral("font-size: 14px;")));
    if (rutina.notas) v->addWidget(textoDeRutina(*rutina.notas, QStringLiteral("notas"), QStringLiteral("font-size: 14px;")));

    auto *acciones = new QHBoxLayout;
    acciones->setSpacing(8);
    auto *imprimir = accionDeRutina(QStringLiteral("Imprimir"), QStringLiteral("print"), QStringLiteral("imprimir"));
    // `this->` is needed here: the local button of the same name hides the method.
    connect(imprimir, &QPushButton::clicked, this, [this] { async::detach(this->imprimir()); });
    auto *whatsapp = accionDeRutina(QStringLiteral("Enviar por WhatsApp"), QStringLiteral("chat"), QStringLiteral("whatsapp"));
    auto *copiar = accionDeRutina(QStringLiteral("Copiar enlace"), QStringLiteral("link"), QStringLiteral("copiarEnlace"));
    // One link request at a time: the other button waits while one runs.
    for (QPushButton *b : {whatsapp, copiar})
        connect(b, &QPushButton::clicked, this, [this, b, whatsapp, copiar] {
            if (boton_ocupado::esta(whatsapp) || boton_ocupado::esta(copiar)) return;
            // soloCopiar is worked out from the button the loop is wiring: true for `copiar`,
            // false for `whatsapp`.
            boton_ocupado::mientras(b, [this, soloCopiar = b == copiar] { return enviar(soloCopiar); });
        });
    auto *pdf = accionDeRutina(QStringLiteral("PDF"), QStringLiteral("description"), QStringLiteral("pdf"));
    connect(pdf, &QPushButton::clicked, this, [this] { async::detach(compartirPdf()); });
    for (QPushButton *b : {imprimir, whatsapp, copiar, pdf}) acciones->addWidget(b);
    acciones->addStretch(1);
    v->addSpacing(8);
    v->addLayout(acciones);
    v->addSpacing(8);

    const std::vector<int> dias = rutina.dias();
    for (int dia : dias) {
        // A single day gets no heading. The number is the routine's own day, not a position in the
        // list: days 1 and 3 read "Día 1" and "Día 3".
        if (dias.size() > 1) {
            auto *titulo = textoDeRutina(QStringLiteral("Día ") + QString::number(dia), QStringLiteral("dia"),
                                         QStringLiteral("font-size: 17px; font-weight: bold; padding-top: 8px;"));
            v->addWidget(titulo);
        }
        for (const RutinaItemModel &item : rutina.delDia(dia)) v->addWidget(new RutinaFila(item));
    }
    v->addStretch(1);
    return w;
}

// Null until a routine has been drawn; a later state with nothing to show leaves the last one in
// place. The pointer leads into mostrada_, which render() overwrites, so it must not be kept
// across a co_await.
const RutinaModel *RutinaScreen::rutina() { return mostrada_ ? &*mostrada_ : nullptr; }

void RutinaScreen::editar() {
    const RutinaModel *r = rutina();
    if (!r) return;
    if (Navigator *n = Navigator::of(this)) n->push(new RutinaFormScreen(socioId_, *r));
}

// The routine and the name are copied into the coroutine before it waits, since the model may be
// replaced or the screen destroyed while printing goes on. The exception is carried out of the try
// block and reported only if the screen is still there.
async::Task<void> RutinaScreen::imprimir() {
    const RutinaModel *r = rutina();
    if (!r) co_return;
    auto alive = async::guard(this);
    const RutinaModel copia = *r;
    const QString socio = socioNombre_;
    // Holds its own copies, so the document can be built without the screen. documentoDe takes its
    // arguments by value, which leaves these captures intact for another call.
    const documento::ConstruirDocumento construir = [copia, socio] { return rutina_screen::documentoDe(copia, socio); };
    std::exception_ptr error;
    try {
        auto tarea = documento::imprimir(rutina_screen::archivo(socio, copia), construir);
        co_await std::move(tarea);
    } catch (...) {
        error = std::current_exception();
    }
    if (error && alive) snack_bar::show(this, QStringLiteral("No se pudo imprimir: ") + async::describe(error));
}

// Building and sharing sit in one try block, so a failure in either shows the same prefix followed
// by the description of the error, and a failed build never reaches sharing. If the screen goes
// away in between, the work continues on the local copies.
async::Task<void> RutinaScreen::compartirPdf() {
    const RutinaModel *r = rutina();
    if (!r) co_return;
    auto alive = async::guard(this);
    const RutinaModel copia = *r;
    const QString socio = socioNombre_;
    std::exception_ptr error;
    try {
        auto construir = rutina_screen::pdf(copia, socio);
        const QByteArray bytes = co_await std::move(construir);
        auto compartir = documento::compartir(bytes, rutina_screen::archivo(socio, copia));
        co_await std::move(compartir);
    } catch (...) {
        error = std::current_exception();
    }
    if (error && alive) snack_bar::show(this, QStringLiteral("No se pudo guardar el PDF: ") + async::describe(error));
}

// Requests the link on each call and uses one of its two fields: `enlace` goes to the clipboard,
// `whatsapp` is opened. An exception and an opener that returns false both leave `hecho` false and
// give the same message. A successful opening shows no message.
async::Task<void> RutinaScreen::enviar(bool soloCopiar) {
    auto alive = async::guard(this);
    const QString id = rutinaId_;
    bool hecho = false;
    try {
        auto repository = state::container().read(rutinas_providers::rutinasRepositoryProvider);
        auto pedido = repository->enlace(id);
        const EnlaceRutina enlace = co_await std::move(pedido);
        if (soloCopiar) {
            platform::require(platform::services().clipboard, "clipboard").setText(enlace.enlace);
            hecho = true;
        } else {
            auto abrir = enlace_externo::abrir(enlace.whatsapp);
            hecho = co_await std::move(abrir);
        }
    } catch (...) {
        hecho = false;
    }
    // Nothing between the first co_await and this test touches the screen, and nothing below may
    // run without it.
    if (!alive) co_return;
    if (!hecho)
        snack_bar::show(this, QStringLiteral("No pudimos crear el enlace. Revisá la conexión."));
    else if (soloCopiar)
        snack_bar::show(this, QStringLiteral("Enlace copiado"));
}

void RutinaScreen::eliminar() {
    auto *dialog = new FormDialog({.titulo = QStringLiteral("¿Borrar esta rutina?"),
                                   .confirmar = QStringLiteral("Borrar"),
                                   .nombreConfirmar = QStringLiteral("confirmarBorrar"),
                                   .cancelar = QStringLiteral("Volver")},
                                  this);
    auto *texto = new PlainLabel(QStringLiteral("El socio deja de tenerla. No se puede deshacer."));
    texto->setWordWrap(true);
    dialog->agregar(texto);
    // The answer may arrive after the screen is gone; the QPointer is null by then, and the answer
    // is dropped.
    const QPointer<RutinaScreen> alive(this);
    FormDialog::abrir(dialog, [alive](bool si) {
        if (alive && si) async::detach(alive->borrar());
    });
}

// The delete button is set busy before the request and released only on failure, so that the user
// can try again. On success it stays busy, because the screen closes.
async::Task<void> RutinaScreen::borrar() {
    auto alive = async::guard(this);
    const QString id = rutinaId_;
    const QString socioId = socioId_;
    boton_ocupado::poner(borrar_, true);
    std::exception_ptr error;
    try {
        auto pedido = escrituras_del_gimnasio::eliminarRutina(
            state::container().read(rutinas_providers::rutinasRepositoryProvider), socioId, id);
        co_await std::move(pedido);
    } catch (...) {
        error = std::current_exception();
    }
    if (!alive) co_return;
    if (error) {
        boton_ocupado::poner(borrar_, false);
        snack_bar::show(this, QStringLiteral("No se pudo borrar: ") + ValidationErrors::messageOf(error));
        co_return;
    }
    cierre_de_formulario::cerrar(this, QStringLiteral("Rutina borrada"));
}
