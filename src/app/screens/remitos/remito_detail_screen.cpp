/*
 * Shows one delivery note and runs its two writes, the conversion into a sale and the voiding.
 * render follows the note and the user's permissions, rebuilds the content when one of them
 * changes, and sets the state of the buttons on each pass. A conversion goes from pedirFormaPago,
 * which first deals with an earlier attempt of unknown outcome, to elegirFormaPago and convertir;
 * a voiding goes from pedirMotivo to anular. ocupado_ lets one write run at a time, and it is
 * tested again after each dialog because the answer comes later. Both writes end in terminar,
 * except a conversion whose sale page takes this page's place.
 */
#include "screens/remitos/remito_detail_screen.h"

#include "controllers/escrituras_de_remitos.h"
#include "controllers/escrituras_inciertas.h"
#include "controllers/mapa_de_escrituras.h"
#include "controllers/permiso_actual.h"
#include "controllers/relectura_de_pagina.h"
#include "controllers/remitos_controller.h"
#include "core/formato/formato.h"
#include "core/navigation/cierre_de_formulario.h"
#include "core/navigation/simple_page.h"
#include "core/network/validation_errors.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/boton_ocupado.h"
#include "core/widgets/detalle_de_documento.h"
#include "core/widgets/escritura_incierta_dialog.h"
#include "core/widgets/form_dialog.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/refresh_action.h"
#include "core/widgets/snack_bar.h"
#include "core/network/resultado_incierto.h"
#include "models/permission_keys.h"
#include "models/remito_model.h"
#include "providers/remitos_providers.h"
#include "screens/login/session_guard.h"
#include "screens/ventas/anular_venta_dialog.h"
#include "screens/ventas/forma_pago_selector.h"
#include "screens/ventas/venta_detail_screen.h"

#include <QPushButton>
#include <QVBoxLayout>

RemitoDetailScreen::RemitoDetailScreen(QString remitoId, QWidget *parent)
    : QWidget(parent), remitoId_(std::move(remitoId)) {
    pagina_ = new PaginaConEstados({.anchoMaximo = 820, .margenes = QMargins(24, 20, 24, 24)});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *page = new SimplePage(QStringLiteral("Detalle de remito"), pagina_);
    layout->addWidget(page);
    consumer_ = new state::Consumer(this, [this] { render(); });
    // Static, so the refresh callback can use it without a capture after the constructor has
    // returned.
    static const std::vector<mapa_de_escrituras::Dato> datos{mapa_de_escrituras::Dato::remito};
    page->addAction(new RefreshAction(this, [this] {
        return relectura_de_pagina::refrescar(consumer_, datos, {.remito = remitoId_},
                                              remitos_controller::remitoDetailProvider(remitoId_));
    }, nullptr, palette::ink));
    relectura_de_pagina::alAbrir(datos, {.remito = remitoId_});
    // Draws the current state at once. pagina_ and consumer_ must exist by now, since render uses
    // both.
    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

// Defined here because the header only declares RemitoModel, and destroying the unique_ptr needs
// the complete type.
RemitoDetailScreen::~RemitoDetailScreen() = default;

// Builds a new widget tree on each call and points convertir_ and anular_ at its buttons. render
// passes the result to pagina_.
QWidget *RemitoDetailScreen::contenido(const RemitoModel &remito, bool puedeVender, bool puedeAnular) {
    using namespace detalle_de_documento;
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("contenidoRemito"));
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    v->addWidget(encabezado(QStringLiteral("Remito #") + QString::number(remito.numero),
                            remito_estado::etiqueta(remito.estado), remito_estado::colorDeChip(remito.estado)));
    // A note without a creation date keeps the label, with empty text.
    v->addWidget(texto(remito.createdAt ? formato::fechaCorta(remito.createdAt->date()) : QString(), QStringLiteral("fecha"),
                       QStringLiteral("color: #757575;")));
    if (remito.clienteNombre)
        v->addWidget(texto(QStringLiteral("Cliente: ") + *remito.clienteNombre, QStringLiteral("cliente")));
    if (remito.vendedorNombre)
        v->addWidget(texto(QStringLiteral("Cargado por: ") + *remito.vendedorNombre, QStringLiteral("vendedor")));
    if (remito.estado == QStringLiteral("anulado") && remito.motivoAnulacion)
        v->addWidget(texto(QStringLiteral("Motivo de anulación: ") + *remito.motivoAnulacion,
                           QStringLiteral("motivoAnulacion"), QStringLiteral("color: %1;").arg(palette::statusRed.name())));
    v->addWidget(divisor());
    v->addWidget(titulo(QStringLiteral("Artículos")));
    // A note that came without its items shows no lines instead of failing.
    for (const RemitoItemModel &item : remito.items.value_or(std::vector<RemitoItemModel>()))
        v->addWidget(linea(item.articuloDescripcion, item.cantidad, item.precioUnitario, item.subtotal));
    v->addWidget(divisor());
    v->addWidget(filaDeTotal(remito.total));
    // Forgets the buttons of the previous content, because the conditions below may create none
    // this time. Otherwise render could go on changing buttons of the replaced content.
    convertir_ = nullptr;
    anular_ = nullptr;
    // Two conditions: the note is still in force and the user may enter sales. Voiding has the
    // same first condition but its own permission, so a user may see one button, both or neither.
    if (remito.estaVigente() && puedeVender) {
        convertir_ = new QPushButton(QStringLiteral("Convertir en venta"));
        convertir_->setObjectName(QStringLiteral("convertir"));
        convertir_->setProperty("variant", QStringLiteral("filled"));
        connect(convertir_, &QPushButton::clicked, this, [this] { pedirFormaPago(); });
        v->addSpacing(8);
        v->addWidget(convertir_);
    }
    if (remito.estaVigente() && puedeAnular) {
        anular_ = new QPushButton(QStringLiteral("Anular"));
        anular_->setObjectName(QStringLiteral("anular"));
        anular_->setProperty("variant", QStringLiteral("outlined"));
        anular_->setStyleSheet(QStringLiteral("color: %1;").arg(palette::statusRed.name()));
        connect(anular_, &QPushButton::clicked, this, [this] { pedirMotivo(); });
        v->addWidget(anular_);
    }
    v->addStretch(1);
    return w;
}

// Runs when something watched changes, and also through renderNow when only ocupado_ has changed.
void RemitoDetailScreen::render() {
    const bool puedeVender = permiso_actual::tiene(consumer_, permission_keys::ingresarVentas);
    const bool puedeAnular = permiso_actual::tiene(consumer_, permission_keys::ingresarDevoluciones);
    const auto estado = consumer_->watch(remitos_controller::remitoDetailProvider(remitoId_));
    const RemitoModel *remito = pagina_->mostrar(estado);
    // Rebuilds only for a first note, a different note, a changed permission or a page without
    // content. Other passes keep the widgets, and a null remito leaves the stored copy as it was.
    if (remito && (!mostrado_ || !(*mostrado_ == *remito) || puedeVender != puedeVender_ || puedeAnular != puedeAnular_ ||
                   !pagina_->contenido())) {
        // A copy of its own, needed for the comparison on the next pass and by the dialogs, which
        // read the number, total and customer from it.
        mostrado_ = std::make_unique<RemitoModel>(*remito);
        // A note that is no longer in force has left the state in which it can be converted, so
        // conversions of it with an unknown outcome are reported as settled by what was read.
        if (!remito->estaVigente())
            escrituras_inciertas::resueltasPorElRegistro(*consumer_, mapa_de_escrituras::Escritura::remitoConvertido, remitoId_);
        puedeVender_ = puedeVender;
        puedeAnular_ = puedeAnular;
        pagina_->mostrarContenido(contenido(*remito, puedeVender, puedeAnular));
    }
    // Outside the rebuild block on purpose: starting or ending a write changes ocupado_ without
    // changing the note. While a conversion runs, "Convertir en venta" is marked busy and "Anular"
    // is only disabled; afterwards both are enabled again.
    for (QPushButton *b : {convertir_.data(), anular_.data()}) {
        if (!b) continue;
        boton_ocupado::poner(b, ocupado_ && b == enCurso_);
        // A busy button is left as boton_ocupado has set it.
        if (!boton_ocupado::esta(b)) b->setEnabled(!ocupado_);
    }
}

void RemitoDetailScreen::pedirFormaPago() {
    // Until a first note has been shown there is no number or total to describe the conversion
    // with.
    if (ocupado_ || !mostrado_) return;
    QPointer<RemitoDetailScreen> self(this);
    // Asks about earlier conversions of this note before a new one starts. The first callback
    // sends a pending one again, the second goes on to the payment dialog; starting afresh without
    // this step could repeat a conversion that had in fact succeeded.
    escritura_incierta_dialog::antesDeEscribir(
        this, *consumer_, mapa_de_escrituras::Escritura::remitoConvertido, remitoId_,
        [self](EscrituraIncierta pendiente) {
            if (self && !self->ocupado_)
                async::detach(self->convertir(escrituras_inciertas::reenviarConversion(*self->consumer_, std::move(pendiente))));
        },
        [self] {
            if (self) self->elegirFormaPago();
        });
}

void RemitoDetailScreen::elegirFormaPago() {
    // Tested again because the previous dialog may have been open for a while.
    if (ocupado_ || !mostrado_) return;
    // One conversion, one id: made as its dialog opens.
    IntencionDeEscritura intencion =
        escrituras_inciertas::nueva(*consumer_, mapa_de_escrituras::Escritura::remitoConvertido, remitoId_,
                                    QStringLiteral("Conversión en venta del remito ") + QString::number(mostrado_->numero),
                                    mostrado_->total);
    auto *dialogo = new FormDialog({.titulo = QStringLiteral("Convertir en venta"), .confirmar = QStringLiteral("Confirmar")},
                                   this);
    // Shared because the selector's callback and the dialog's closing callback both use it after
    // this function has returned. It starts as cash, so confirming without touching the selector
    // converts with cash.
    auto elegida = std::make_shared<QString>(forma_pago_selector::efectivo);
    // The selector's callback needs the selector, which does not exist yet while it is being
    // constructed. This holder is filled right after, and its QPointer turns null if the selector
    // is destroyed.
    auto vista = std::make_shared<QPointer<FormaPagoSelector>>();
    auto *selector = new FormaPagoSelector(
        *elegida,
        [elegida, vista](const QString &codigo) {
            *elegida = codigo;
            if (*vista) (*vista)->setSeleccionado(codigo);
        },
        {forma_pago_selector::efectivo, forma_pago_selector::tarjeta, forma_pago_selector::transferencia,
         forma_pago_selector::mercadoPago, forma_pago_selector::cuentaCorriente},
        true);
    *vista = selector;
    selector->setObjectName(QStringLiteral("formaPago"));
    dialogo->agregar(selector);
    QPointer<RemitoDetailScreen> self(this);
    // Holds intencion by value, so the request sent on confirmation carries the id made when this
    // dialog opened.
    FormDialog::abrir(dialogo, [self, elegida, intencion](bool aceptado) {
        // The page may have gone, or another write may have begun, while the dialog was open.
        if (!self || !aceptado || self->ocupado_ || !self->mostrado_) return;
        // A sale on current account has to be charged to a customer. The selector offers that
        // method for every note, so the missing customer is caught here and nothing is sent.
        if (*elegida == forma_pago_selector::cuentaCorriente && !self->mostrado_->clienteNombre) {
            snack_bar::show(self, QStringLiteral("Este remito no tiene cliente asociado, no se puede facturar a cuenta "
                                                 "corriente."));
            return;
        }
        auto repositorio = self->consumer_->read(remitos_providers::remitosRepositoryProvider);
        async::detach(self->convertir(
            escrituras_de_remitos::convertirRemito(std::move(repositorio), intencion, self->remitoId_, *elegida)));
    });
}

// Needs no test of mostrado_, because voiding uses only the note's id and the reason.
void RemitoDetailScreen::pedirMotivo() {
    if (ocupado_) return;
    QPointer<RemitoDetailScreen> self(this);
    AnularVentaDialog::abrir(
        this,
        [self](std::optional<QString> motivo) {
            // An absent reason and an empty one both end here without a request.
            if (!self || self->ocupado_ || !motivo || motivo->isEmpty()) return;
            async::detach(self->anular(*motivo));
        },
        QStringLiteral("Anular remito"));
}

// Takes the conversion as a task, so a new one and a repeated one share the same busy state, error
// message and change of page.
async::Task<void> RemitoDetailScreen::convertir(async::Task<VentaModel> conversion) {
    auto alive = async::guard(this);
    // Set before the wait, so a second click or a dialog answered meanwhile finds the page
    // occupied.
    ocupado_ = true;
    enCurso_ = convertir_;
    consumer_->renderNow();
    std::exception_ptr error;
    std::optional<QString> ventaId;
    try {
        const VentaModel venta = co_await std::move(conversion);
        ventaId = venta.id;
    } catch (...) {
        // Kept for later because the test of alive has to come before either outcome touches the
        // page.
        error = std::current_exception();
    }
    if (!alive) co_return;
    // The sale takes the note's place, also under another page.
    if (!error && cierre_de_formulario::reemplazar(this, new VentaDetailScreen(*ventaId),
                                                   QStringLiteral("Remito convertido en venta")))
        co_return;
    // Reached after a failure, or when the sale page could not take this page's place; in that
    // second case error is null and the buttons are simply released. After a successful
    // replacement ocupado_ stays true, so the page being left starts no further write.
    terminar(QStringLiteral("No se pudo convertir: "), error);
}

async::Task<void> RemitoDetailScreen::anular(QString motivo) {
    auto alive = async::guard(this);
    // A local copy, so the request does not depend on a member of a page that may be destroyed
    // during the wait.
    const QString id = remitoId_;
    ocupado_ = true;
    enCurso_ = anular_;
    consumer_->renderNow();
    std::exception_ptr error;
    try {
        auto repositorio = consumer_->read(remitos_providers::remitosRepositoryProvider);
        auto anulado = escrituras_de_remitos::anularRemito(std::move(repositorio), id, motivo);
        co_await std::move(anulado);
    } catch (...) {
        error = std::current_exception();
    }
    // From here on members are used again, so a destroyed page must stop first.
    if (!alive) co_return;
    // Success also ends here, with a null error and therefore no message; the page stays open and
    // shows the voided note once the watched provider delivers it.
    terminar(QStringLiteral("No se pudo anular: "), error);
}

// The prefix names the failed action and the error's own message follows it. textoDeFalla also
// receives the error, so it can choose the wording by the kind of failure.
void RemitoDetailScreen::terminar(const QString &prefijo, std::exception_ptr error) {
    if (error) snack_bar::show(this, resultado_incierto::textoDeFalla(error, prefijo + ValidationErrors::messageOf(error)));
    // Must come before renderNow, which derives the buttons from it. enCurso_ may keep its old
    // value, since render considers it only while ocupado_ is true.
    ocupado_ = false;
    consumer_->renderNow();
}
