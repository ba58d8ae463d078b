/*
 * Shows one sale, loaded by its id, and offers the actions that undo it: a credit note or a void.
 * The constructor builds the page, the content widget and the bar once; after that render() takes
 * the user, the sale and the notes from their providers and passes them on. Neither action edits
 * the sale held here. The credit note opens another screen, and the void goes through the sales
 * repository with anulando_ as the shared busy flag.
 */
#include "screens/ventas/venta_detail_screen.h"

#include "controllers/auth_controller.h"
#include "controllers/escrituras_de_ventas.h"
#include "controllers/notas_credito_controller.h"
#include "controllers/relectura_de_pagina.h"
#include "core/navigation/navigator.h"
#include "core/navigation/pantalla_simple.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/boton_ocupado.h"
#include "core/widgets/refresh_action.h"
#include "models/permission_keys.h"
#include "providers/ventas_providers.h"
#include "screens/ventas/anulacion_con_motivo.h"
#include "screens/ventas/nota_credito_form_screen.h"
#include "screens/ventas/venta_detalle_contenido.h"

VentaDetailScreen::VentaDetailScreen(QString ventaId, QWidget *parent) : QWidget(parent), ventaId_(std::move(ventaId)) {
    pagina_ = new PaginaConEstados({.anchoMaximo = 820, .margenes = QMargins(24, 20, 24, 24)});
    // The content starts as a hidden child of the screen, so it does not draw over the page before
    // a sale has arrived. render() hands it to the page.
    contenido_ = new VentaDetalleContenido(this);
    contenido_->hide();

    notaCredito_ = new IconButton(QStringLiteral("assignment_return"), palette::ink, QStringLiteral("Nota de crédito"));
    notaCredito_->setObjectName(QStringLiteral("notaCredito"));
    connect(notaCredito_, &QAbstractButton::clicked, this, [this] { abrirNotaCredito(); });
    anular_ = new IconButton(QStringLiteral("cancel"), palette::ink, QStringLiteral("Anular venta"));
    anular_->setObjectName(QStringLiteral("anular"));
    connect(anular_, &QAbstractButton::clicked, this, [this] { pedirMotivo(); });
    // Both actions stay hidden until render() has seen a user with the permission and a sale that
    // is not voided.
    notaCredito_->hide();
    anular_->hide();

    using mapa_de_escrituras::Dato;
    // Static, so the refresh lambda can use it without a capture after the constructor has
    // returned. The button and alAbrir() share it and so cover the same data.
    static const std::vector<Dato> datos{Dato::venta, Dato::notasDeCreditoDeVenta};
    auto *refrescar = new RefreshAction(this, [this] {
        return relectura_de_pagina::refrescar(consumer_, datos, {.venta = ventaId_},
                                              ventas_providers::ventaDetailProvider(ventaId_));
    }, nullptr, palette::ink);
    pantalla_simple::montar(this, QStringLiteral("Detalle de venta"), pagina_, SimplePage::Body::fixed,
                            {refrescar, notaCredito_, anular_});
    relectura_de_pagina::alAbrir(datos, {.venta = ventaId_});
    // Comes last because render() touches the page, the content and both buttons. consumer_ has no
    // value before this call, so nothing above may run the refresh lambda.
    pantalla_simple::consumidor(this, consumer_, [this] { render(); });
}

void VentaDetailScreen::render() {
    const auto auth = consumer_->watch(auth_controller::authControllerProvider);
    const auto *user = auth.valueOrNull();
    // There are two levels to test: the pointer is null when the session has no value, and the
    // user it points at may itself be absent.
    const bool puedeDevolver = user && *user && (*user)->hasPermission(permission_keys::ingresarDevoluciones);
    const auto estado = consumer_->watch(ventas_providers::ventaDetailProvider(ventaId_));
    const auto notas = consumer_->watch(notas_credito_controller::notasCreditoPorVentaProvider(ventaId_));

    // Null means there is no sale to draw; the content is then left as it was and both actions
    // hide below.
    const VentaModel *venta = pagina_->mostrar(estado);
    if (venta) {
        // While they load or when they fail, the notes show nothing.
        std::optional<std::vector<NotaCreditoModel>> lista;
        if (notas.isData()) lista = notas.value();
        contenido_->mostrar(*venta, lista);
        pagina_->mostrarContenido(contenido_);
    }
    const bool acciones = venta && puedeDevolver && !venta->estaAnulada();
    notaCredito_->setVisible(acciones);
    anular_->setVisible(acciones);
    // pedirMotivo() gives the address of anulando_ to the void flow, so the flag has to remain a
    // member; the button copies it on each render.
    boton_ocupado::poner(anular_, anulando_);
}

void VentaDetailScreen::abrirNotaCredito() {
    // A click needs the sale once, so it is read and not watched. Without a loaded sale there is
    // nothing to credit and the click does nothing.
    const auto estado = consumer_->read(ventas_providers::ventaDetailProvider(ventaId_));
    const VentaModel *venta = estado.valueOrNull();
    if (!venta) return;
    if (Navigator *n = Navigator::of(this)) n->push(new NotaCreditoFormScreen(*venta));
}

void VentaDetailScreen::pedirMotivo() {
    const QString id = ventaId_;
    anulacion_con_motivo::pedir(
        this, {.titulo = QStringLiteral("Anular venta"),
               .ocupada = &anulando_,
               .consumer = consumer_,
               .enviar = anulacion_con_motivo::porRepositorio(consumer_, ventas_providers::ventasRepositoryProvider, id,
                                                              escrituras_de_ventas::anularVenta),
               .hecho = QStringLiteral("Venta anulada")});
}
