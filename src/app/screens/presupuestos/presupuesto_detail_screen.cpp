/*
 * Shows one quote and runs its actions. render() watches the user and the quote, builds a new body
 * when the quote or the permissions differ from those last shown, and otherwise only renews the
 * busy state. Duplicate, void and conversion share ocupado_, with enCurso_ naming the button that
 * shows the wait; the link buttons have enlazando_, and printing and PDF sharing have no flag. The
 * screen's coroutines take a guard before their first co_await and test it before touching the
 * page again, which may have closed meanwhile.
 */
#include "screens/presupuestos/presupuesto_detail_screen.h"

#include "core/widgets/refresh_action.h"
#include "controllers/relectura_de_pagina.h"
#include "controllers/auth_controller.h"
#include "controllers/escrituras_de_presupuestos.h"
#include "controllers/escrituras_inciertas.h"
#include "controllers/mapa_de_escrituras.h"
#include "controllers/presupuestos_controller.h"
#include "core/documentos/impresion.h"
#include "core/navigation/cierre_de_formulario.h"
#include "core/navigation/navigator.h"
#include "core/navigation/pantalla_simple.h"
#include "core/network/validation_errors.h"
#include "core/platform/enlace_externo.h"
#include "core/platform/platform.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/boton_ocupado.h"
#include "core/widgets/escritura_incierta_dialog.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/snack_bar.h"
#include "core/network/resultado_incierto.h"
#include "models/permission_keys.h"
#include "providers/presupuestos_providers.h"
#include "screens/presupuestos/convertir_venta_dialog.h"
#include "screens/presupuestos/presupuesto_form_screen.h"
#include "screens/presupuestos/presupuesto_pdf.h"
#include "screens/ventas/anulacion_con_motivo.h"
#include "screens/ventas/forma_pago_selector.h"
#include "screens/ventas/venta_detail_screen.h"

#include <QPointer>
#include <QPushButton>

namespace {

// The business logo, fetched anew for each document.
async::Task<std::optional<QByteArray>> logoDelPresupuesto(const PresupuestoModel &presupuesto) {
    // A quote without business data passes on an empty optional, so logoDelComercio() decides what
    // that gives.
    std::optional<QString> url;
    if (presupuesto.comercio) url = presupuesto.comercio->logoUrl;
    return presupuesto_pdf::logoDelComercio(url);
}

// Takes the quote by value: the coroutine's frame then holds its own copy across the co_await,
// where a reference could outlast the caller's object.
async::Task<documento::Documento> documentoDelPresupuesto(PresupuestoModel presupuesto) {
    auto pedido = logoDelPresupuesto(presupuesto);
    const std::optional<QByteArray> logo = co_await std::move(pedido);
    co_return presupuesto_pdf::presupuestoDocumento(presupuesto, logo);
}

// Gives finished bytes, as sharing needs them, where documentoDelPresupuesto() gives a document
// for the print dialog.
async::Task<QByteArray> pdfDelPresupuesto(PresupuestoModel presupuesto) {
    auto pedido = logoDelPresupuesto(presupuesto);
    const std::optional<QByteArray> logo = co_await std::move(pedido);
    co_return presupuesto_pdf::presupuestoPdf(presupuesto, logo);
}

} // namespace

PresupuestoDetailScreen::PresupuestoDetailScreen(QString presupuestoId, QWidget *parent)
    : QWidget(parent), id_(std::move(presupuestoId)) {
    pagina_ = new PaginaConEstados({.anchoMaximo = 760, .margenes = QMargins(24, 20, 24, 24)});

    editar_ = new IconButton(QStringLiteral("edit"), palette::ink, QStringLiteral("Editar"));
    editar_->setObjectName(QStringLiteral("editar"));
    connect(editar_, &QAbstractButton::clicked, this, [this] { editar(); });
    duplicar_ = new IconButton(QStringLiteral("content_copy"), palette::ink, QStringLiteral("Duplicar con precios de hoy"));
    duplicar_->setObjectName(QStringLiteral("duplicar"));
    connect(duplicar_, &QAbstractButton::clicked, this, [this] {
        // duplicar() does not test ocupado_ itself, so this handler is what keeps out a second
        // run.
        if (!ocupado_) async::detach(duplicar());
    });
    // Hidden until render() has a loaded quote and knows the permissions.
    editar_->hide();
    duplicar_->hide();

    // Static, so that the refresh lambda can use it without a capture after the constructor has
    // returned.
    static const std::vector<mapa_de_escrituras::Dato> datos{mapa_de_escrituras::Dato::presupuesto};
    // consumer_ is not set yet at this point; the lambda reads the member when a refresh runs.
    auto *refrescar = new RefreshAction(this, [this] {
        return relectura_de_pagina::refrescar(consumer_, datos, {.presupuesto = id_},
                                              presupuestos_controller::presupuestoDetailProvider(id_));
    }, nullptr, palette::ink);
    pantalla_simple::montar(this, QStringLiteral("Presupuesto"), pagina_, SimplePage::Body::fixed,
                            {refrescar, editar_, duplicar_});
    relectura_de_pagina::alAbrir(datos, {.presupuesto = id_});
    // Sets consumer_ and comes last, because render() needs the page and both buttons to exist.
    pantalla_simple::consumidor(this, consumer_, [this] { render(); });
}

void PresupuestoDetailScreen::render() {
    const auto auth = consumer_->watch(auth_controller::authControllerProvider);
    const auto *user = auth.valueOrNull();
    PresupuestoDetalleContenido::Permisos permisos;
    // Two tests: there may be no value yet, and the value itself may hold no user. In both cases
    // the permissions keep their defaults.
    if (user && *user) {
        permisos.ventas = (*user)->hasPermission(permission_keys::ingresarVentas);
        permisos.devoluciones = (*user)->hasPermission(permission_keys::ingresarDevoluciones);
    }
    const auto estado = consumer_->watch(presupuestos_controller::presupuestoDetailProvider(id_));
    // When there is no quote to show, mostrado_ and contenido_ keep the last one, and cargado()
    // goes on handing that out to the actions.
    const PresupuestoModel *p = pagina_->mostrar(estado);
    if (p) {
        // A render that only changes the busy state keeps the body, and with it the button that
        // compartirEnlace() has marked.
        if (!contenido_ || mostrado_ != *p || !(permisos_ == permisos)) {
            PresupuestoDetalleContenido::Acciones acciones;
            acciones.imprimir = [this] { async::detach(imprimir()); };
            acciones.compartir = [this] { async::detach(compartirPdf()); };
            acciones.whatsapp = [this] { compartirEnlace(QStringLiteral("whatsapp"), false); };
            acciones.copiarEnlace = [this] { compartirEnlace(QStringLiteral("copiarEnlace"), true); };
            acciones.convertir = [this] { convertir(); };
            acciones.anular = [this] { pedirMotivo(); };
            contenido_ = new PresupuestoDetalleContenido(*p, permisos, acciones);
            mostrado_ = *p;
            permisos_ = permisos;
            // A quote that is no longer "vigente" settles a conversion of unknown outcome, so one
            // kept under this id is reported as resolved. This happens when a body is built, not
            // on each render.
            if (p->estado != QLatin1String("vigente"))
                escrituras_inciertas::resueltasPorElRegistro(*consumer_, mapa_de_escrituras::Escritura::presupuestoConvertido,
                                                             id_);
        }
        pagina_->mostrarContenido(contenido_);
        // A new body knows nothing of a running request, so the busy state is put on it after each
        // render.
        contenido_->setOcupado(ocupado_, enCurso_);
    }
    editar_->setVisible(p && p->editable() && permisos.ventas);
    duplicar_->setVisible(p && permisos.ventas);
    editar_->setEnabled(!ocupado_);
    // The wait shows on this button only when the duplicate itself runs; during a void or a
    // conversion it is merely disabled. The enabled state is left alone while the button is marked
    // busy.
    boton_ocupado::poner(duplicar_, ocupado_ && enCurso_ == duplicar_->objectName());
    if (!boton_ocupado::esta(duplicar_)) duplicar_->setEnabled(!ocupado_);
}

const PresupuestoModel *PresupuestoDetailScreen::cargado() const { return mostrado_ ? &*mostrado_ : nullptr; }

// render() reads ocupado_ and enCurso_ together, so enCurso_ must be set before this is called
// with true.
void PresupuestoDetailScreen::setOcupado(bool ocupado) {
    ocupado_ = ocupado;
    consumer_->renderNow();
}

void PresupuestoDetailScreen::editar() {
    const PresupuestoModel *p = cargado();
    Navigator *n = Navigator::of(this);
    if (!p || !n || ocupado_) return;
    auto *form = new PresupuestoFormScreen(*p);
    // However the form closes, the quote is read again.
    connect(n, &Navigator::popped, form, [form, id = id_](QWidget *page, const QVariant &) {
        // The signal can be about another page, so the form is told apart by its pointer. The
        // lambda holds a copy of the id instead of this, so it does not need the detail page, and
        // the form as context ends the connection when it is destroyed.
        if (page == form && state::hasContainer())
            state::container().invalidate(presupuestos_controller::presupuestoDetailProvider(id));
    });
    n->push(form);
}

async::Task<void> PresupuestoDetailScreen::duplicar() {
    auto alive = async::guard(this);
    // A copy in the coroutine's frame, so the request does not depend on a member of a page that
    // may close.
    const QString id = id_;
    enCurso_ = QStringLiteral("duplicar");
    setOcupado(true);
    // The exception is kept instead of handled in the catch block, so that the test of alive comes
    // before either outcome touches the page.
    std::exception_ptr error;
    std::optional<PresupuestoModel> nuevo;
    try {
        auto repositorio = consumer_->read(presupuestos_providers::presupuestosRepositoryProvider);
        auto pedido = escrituras_de_presupuestos::duplicarPresupuesto(std::move(repositorio), id);
        nuevo = co_await std::move(pedido);
    } catch (...) {
        error = std::current_exception();
    }
    if (!alive) co_return;
    if (error) {
        snack_bar::show(this, QStringLiteral("No se pudo duplicar: ") + ValidationErrors::messageOf(error));
        setOcupado(false);
        co_return;
    }
    setOcupado(false);
    // The new quote takes this one's place, also under another page.
    snack_bar::show(this, QStringLiteral("Se creó el presupuesto #") + QString::number(nuevo->numero) +
                              QStringLiteral(" con los precios de hoy."));
    // Comes last, since this page gives way to the new one. nuevo holds a value here, as the error
    // case has returned.
    cierre_de_formulario::reemplazar(this, new PresupuestoDetailScreen(nuevo->id), QString());
}

void PresupuestoDetailScreen::pedirMotivo() {
    if (ocupado_) return;
    // Set before the dialog opens: the sending is done by anulacion_con_motivo, which is given the
    // address of ocupado_ but not enCurso_, and render() needs the name to show the wait on
    // "Anular".
    enCurso_ = QStringLiteral("anular");
    const QString id = id_;
    anulacion_con_motivo::pedir(
        this, {.titulo = QStringLiteral("Anular presupuesto"),
               .ocupada = &ocupado_,
               .consumer = consumer_,
               .enviar = anulacion_con_motivo::porRepositorio(consumer_, presupuestos_providers::presupuestosRepositoryProvider,
                                                              id, escrituras_de_presupuestos::anularPresupuesto)});
}

// There are two ways on. A kept conversion is sent again from its own record, without asking for
// the payment form; otherwise elegirFormaPago() starts a new one. Both end in convertirAVenta(),
// which handles the result the same way.
void PresupuestoDetailScreen::convertir() {
    if (ocupado_) return;
    QPointer<PresupuestoDetailScreen> alive(this);
    escritura_incierta_dialog::antesDeEscribir(
        this, *consumer_, mapa_de_escrituras::Escritura::presupuestoConvertido, id_,
        [alive](EscrituraIncierta pendiente) {
            // Tested again, because another action may have started, or the page closed, while the
            // question was open.
            if (alive && !alive->ocupado_)
                async::detach(alive->convertirAVenta(
                    escrituras_inciertas::reenviarConversion(*alive->consumer_, std::move(pendiente))));
        },
        [alive] {
            if (alive) alive->elegirFormaPago();
        });
}

void PresupuestoDetailScreen::elegirFormaPago() {
    if (ocupado_) return;
    // May be null; the intention then names the quote by its id and carries no total.
    const PresupuestoModel *cargadoAhora = cargado();
    // One conversion, one id: made as its dialog opens.
    IntencionDeEscritura intencion = escrituras_inciertas::nueva(
        *consumer_, mapa_de_escrituras::Escritura::presupuestoConvertido, id_,
        QStringLiteral("Conversión en venta del presupuesto ") +
            (cargadoAhora ? QString::number(cargadoAhora->numero) : id_),
        cargadoAhora ? std::optional<qint64>(cargadoAhora->total) : std::nullopt);
    QPointer<PresupuestoDetailScreen> alive(this);
    // The intention is captured by value, so the request sent after the choice carries the id made
    // when the dialog opened. Without a chosen payment form nothing is sent.
    ConvertirVentaDialog::abrir(this, [alive, intencion](std::optional<QString> formaPago) {
        if (!alive || alive->ocupado_ || !formaPago) return;
        // Read again instead of using cargadoAhora: a render may have put another version of the
        // quote into mostrado_ while the dialog was open.
        const PresupuestoModel *p = alive->cargado();
        if (!p) return;
        // A sale on current account needs a customer, so this is refused before any request.
        // ocupado_ is still false, and the conversion can be started again with another payment
        // form.
        if (*formaPago == forma_pago_selector::cuentaCorriente && !p->clienteNombre) {
            snack_bar::show(alive, QStringLiteral("Este presupuesto no tiene cliente asociado, no se puede facturar a "
                                                  "cuenta corriente."));
            return;
        }
        auto repositorio = alive->consumer_->read(presupuestos_providers::presupuestosRepositoryProvider);
        async::detach(alive->convertirAVenta(escrituras_de_presupuestos::convertirPresupuesto(
            std::move(repositorio), intencion, alive->id_, p->clienteId, *formaPago)));
    });
}

// Takes the request ready made, so it need not know whether the conversion is new or sent again.
async::Task<void> PresupuestoDetailScreen::convertirAVenta(async::Task<VentaModel> pedido) {
    auto alive = async::guard(this);
    enCurso_ = QStringLiteral("convertir");
    setOcupado(true);
    std::exception_ptr error;
    std::optional<VentaModel> venta;
    try {
        venta = co_await std::move(pedido);
    } catch (...) {
        error = std::current_exception();
    }
    if (!alive) co_return;
    if (error) {
        // Unlike a failed duplicate, this goes through textoDeFalla(), which gets the error along
        // with the plain message, because the outcome of a conversion can remain unknown.
        snack_bar::show(this, resultado_incierto::textoDeFalla(
                                  error, QStringLiteral("No se pudo convertir: ") + ValidationErrors::messageOf(error)));
        setOcupado(false);
        co_return;
    }
    setOcupado(false);
    // The sale takes the quote's place, also under another page.
    cierre_de_formulario::reemplazar(this, new VentaDetailScreen(venta->id),
                                     QStringLiteral("Presupuesto convertido en venta"));
}

// Gives no link when the request fails or the page has closed. The failure message is shown here,
// so callers simply stop on an empty result.
async::Task<std::optional<EnlacePresupuesto>> PresupuestoDetailScreen::pedirEnlace() {
    auto alive = async::guard(this);
    const QString id = id_;
    std::exception_ptr error;
    std::optional<EnlacePresupuesto> enlace;
    try {
        auto repositorio = consumer_->read(presupuestos_providers::presupuestosRepositoryProvider);
        auto pedido = escrituras_de_presupuestos::enlazarPresupuesto(std::move(repositorio), id);
        enlace = co_await std::move(pedido);
    } catch (...) {
        error = std::current_exception();
    }
    if (error && alive)
        snack_bar::show(this, QStringLiteral("No se pudo crear el enlace: ") + ValidationErrors::messageOf(error));
    // Drops even a link that did arrive, so that nothing is opened or copied for a closed page.
    if (!alive) enlace.reset();
    co_return enlace;
}

void PresupuestoDetailScreen::compartirEnlace(const QString &nombreBoton, bool soloCopiar) {
    if (enlazando_ || !contenido_) return;
    // Set before the request starts, so a click on either link button returns at the test above
    // until this one is done.
    enlazando_ = true;
    auto *boton = contenido_->findChild<QPushButton *>(nombreBoton);
    boton_ocupado::poner(boton, true);
    const QPointer<PresupuestoDetailScreen> self(this);
    // The body may be rebuilt while the page lives on, so button and page are watched separately
    // and either may be gone at the end.
    const QPointer<QPushButton> b(boton);
    // The callback takes the exception and ignores it: the flag is lifted after a failure too, and
    // the coroutines show their own messages.
    async::whenDone(soloCopiar ? copiarEnlace() : enviarWhatsApp(), [self, b](std::exception_ptr) {
        boton_ocupado::poner(b, false);
        if (self) self->enlazando_ = false;
    });
}

async::Task<void> PresupuestoDetailScreen::enviarWhatsApp() {
    auto alive = async::guard(this);
    auto pedido = pedirEnlace();
    const std::optional<EnlacePresupuesto> enlace = co_await std::move(pedido);
    if (!alive || !enlace) co_return;
    std::exception_ptr error;
    try {
        // The answer brings two addresses: this one is opened, while copiarEnlace() takes the
        // plain one.
        auto apertura = enlace_externo::abrir(enlace->whatsapp);
        co_await std::move(apertura);
    } catch (...) {
        error = std::current_exception();
    }
    if (error && alive) snack_bar::show(this, QStringLiteral("No se pudo abrir WhatsApp: ") + async::describe(error));
}

async::Task<void> PresupuestoDetailScreen::copiarEnlace() {
    auto alive = async::guard(this);
    auto pedido = pedirEnlace();
    const std::optional<EnlacePresupuesto> enlace = co_await std::move(pedido);
    if (!alive || !enlace) co_return;
    // No co_await follows the test of alive, so that one test covers the messages below.
    try {
        platform::require(platform::services().clipboard, "clipboard").setText(enlace->enlace);
    } catch (...) {
        snack_bar::show(this, QStringLiteral("No se pudo copiar el enlace: ") + async::describe(std::current_exception()));
        co_return;
    }
    snack_bar::show(this, QStringLiteral("Enlace copiado. Pegalo en un mail o mensaje."));
}

async::Task<void> PresupuestoDetailScreen::imprimir() {
    const PresupuestoModel *p = cargado();
    if (!p) co_return;
    auto alive = async::guard(this);
    // A copy, because p points into mostrado_, which a render can replace while the print dialog
    // is open.
    const PresupuestoModel presupuesto = *p;
    // Captures the copy and not this, so the document can still be built after the page has
    // closed.
    const documento::ConstruirDocumento construir = [presupuesto] { return documentoDelPresupuesto(presupuesto); };
    std::exception_ptr error;
    try {
        auto dialogo = documento::imprimir(presupuesto_pdf::nombreDeArchivo(presupuesto), construir);
        co_await std::move(dialogo);
    } catch (...) {
        error = std::current_exception();
    }
    if (error && alive) snack_bar::show(this, QStringLiteral("No se pudo imprimir: ") + async::describe(error));
}

async::Task<void> PresupuestoDetailScreen::compartirPdf() {
    const PresupuestoModel *p = cargado();
    if (!p) co_return;
    auto alive = async::guard(this);
    // The same copy gives the PDF and its file name, so the two agree even if the page shows a
    // newer version by then.
    const PresupuestoModel presupuesto = *p;
    std::exception_ptr error;
    try {
        // The PDF is complete before the share step starts; a failure in either ends in the same
        // message.
        auto armado = pdfDelPresupuesto(presupuesto);
        const QByteArray pdf = co_await std::move(armado);
        auto hoja = documento::compartir(pdf, presupuesto_pdf::nombreDeArchivo(presupuesto));
        co_await std::move(hoja);
    } catch (...) {
        error = std::current_exception();
    }
    if (error && alive) snack_bar::show(this, QStringLiteral("No se pudo compartir: ") + async::describe(error));
}
