/*
 * Shows one purchase and lets a permitted user void it. The constructor builds the page and the
 * title bar, then registers render() with the consumer. render() watches the permission and the
 * purchase, and builds a new body when the purchase differs from the copy in mostrada_.
 * pedirMotivo() leaves the void itself to anulacion_con_motivo and shares the flag anulando_ with
 * it.
 */
#include "screens/compras/compra_detail_screen.h"

#include "core/widgets/refresh_action.h"
#include "controllers/escrituras_de_compras.h"
#include "controllers/relectura_de_pagina.h"
#include "controllers/compras_controller.h"
#include "controllers/permiso_actual.h"
#include "core/formato/formato.h"
#include "core/navigation/pantalla_simple.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/detalle_de_documento.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/boton_ocupado.h"
#include "models/permission_keys.h"
#include "providers/compras_providers.h"
#include "screens/ventas/anulacion_con_motivo.h"
#include "screens/ventas/forma_pago_selector.h"

#include <QVBoxLayout>

CompraDetailScreen::CompraDetailScreen(QString compraId, QWidget *parent)
    : QWidget(parent), compraId_(std::move(compraId)) {
    pagina_ = new PaginaConEstados({.anchoMaximo = 820, .margenes = QMargins(24, 20, 24, 24)});
    anular_ = new IconButton(QStringLiteral("cancel"), palette::ink, QStringLiteral("Anular compra"));
    anular_->setObjectName(QStringLiteral("anular"));
    // Starts hidden, so the action can't show before render() has a purchase and the permission to
    // judge by.
    anular_->hide();
    connect(anular_, &QAbstractButton::clicked, this, [this] { pedirMotivo(); });

    // Being static, the list outlives the constructor and the refresh lambda can use it without a
    // capture.
    static const std::vector<mapa_de_escrituras::Dato> datos{mapa_de_escrituras::Dato::compra};
    auto *refrescar = new RefreshAction(this, [this] {
        return relectura_de_pagina::refrescar(consumer_, datos, {.compra = compraId_},
                                              compras_controller::compraDetailProvider(compraId_));
    }, nullptr, palette::ink);
    pantalla_simple::montar(this, QStringLiteral("Detalle de compra"), pagina_, SimplePage::Body::fixed,
                            {refrescar, anular_});
    relectura_de_pagina::alAbrir(datos, {.compra = compraId_});
    // Comes last because render() needs pagina_ and anular_. consumer_ is unset before this call,
    // so nothing above may use it directly; the lambdas read it through this when they run.
    pantalla_simple::consumidor(this, consumer_, [this] { render(); });
}

// Defined here because the header just declares CompraModel, and the unique_ptr needs the complete
// type to delete it.
CompraDetailScreen::~CompraDetailScreen() = default;

// Depends on the purchase alone, not on a screen. The widget comes back without a parent, so the
// caller has to put it where something owns it.
QWidget *CompraDetailScreen::contenido(const CompraModel &compra) {
    using namespace detalle_de_documento;
    const QString rojo = QStringLiteral("color: %1;").arg(palette::statusRed.name());
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("contenidoCompra"));
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    v->addWidget(encabezado(compra.proveedorNombre.value_or(QStringLiteral("Compra")),
                            compra.estaAnulada() ? QStringLiteral("Anulada") : QString(), palette::statusRed));
    v->addWidget(texto(formato::fechaHoraCorta(compra.createdAt), QStringLiteral("fecha"), QStringLiteral("color: #757575;")));
    if (compra.usuarioNombre)
        v->addWidget(texto(QStringLiteral("Cargada por: ") + *compra.usuarioNombre, QStringLiteral("usuario")));
    // The number can be absent or present but empty; neither case gets a line.
    if (compra.numeroFactura && !compra.numeroFactura->isEmpty())
        v->addWidget(texto(QStringLiteral("Factura: ") + *compra.numeroFactura, QStringLiteral("factura")));
    v->addWidget(texto(QStringLiteral("Forma de pago: ") + forma_pago_selector::etiquetaFormaPago(compra.formaPago),
                       QStringLiteral("formaPago")));
    // Needs both conditions: a voided purchase without a reason gets no line, nor does a reason on
    // a purchase that isn't voided.
    if (compra.estaAnulada() && compra.motivoAnulacion)
        v->addWidget(texto(QStringLiteral("Motivo de anulación: ") + *compra.motivoAnulacion,
                           QStringLiteral("motivoAnulacion"), rojo));
    v->addWidget(divisor());
    v->addWidget(titulo(QStringLiteral("Artículos")));
    // A purchase without items counts as an empty list, which leaves the "Artículos" title with no
    // lines under it.
    for (const CompraItemModel &item : compra.items.value_or(std::vector<CompraItemModel>()))
        v->addWidget(linea(item.articuloDescripcion, item.cantidad, item.precioUnitario, item.subtotal));
    v->addWidget(divisor());
    v->addWidget(filaDeTotal(compra.total));
    v->addStretch(1);
    return w;
}

void CompraDetailScreen::render() {
    const bool puedeAnular = permiso_actual::tiene(consumer_, permission_keys::ingresarDevoluciones);
    const auto estado = consumer_->watch(compras_controller::compraDetailProvider(compraId_));
    const CompraModel *compra = pagina_->mostrar(estado);
    // Builds a body for the first purchase, for a changed one, or when the page holds none.
    // Otherwise, as when just the permission changed, the widgets on screen stay.
    if (compra && (!mostrada_ || !(*mostrada_ == *compra) || !pagina_->contenido())) {
        // Keeps a copy of what was drawn, so the next run has something to compare with.
        mostrada_ = std::make_unique<CompraModel>(*compra);
        pagina_->mostrarContenido(contenido(*compra));
    }
    // The test for null comes first: with no purchase to show, the action is hidden and the model
    // isn't read.
    anular_->setVisible(compra && puedeAnular && !compra->estaAnulada());
    boton_ocupado::poner(anular_, anulando_);
}

// Hands over the address of anulando_, the same flag render() passes to boton_ocupado, so the
// running void and the button's busy look rest on one value.
void CompraDetailScreen::pedirMotivo() {
    const QString id = compraId_;
    anulacion_con_motivo::pedir(
        this, {.titulo = QStringLiteral("Anular compra"),
               .ocupada = &anulando_,
               .consumer = consumer_,
               .enviar = anulacion_con_motivo::porRepositorio(consumer_, compras_providers::comprasRepositoryProvider, id,
                                                              escrituras_de_compras::anularCompra),
               .hecho = QStringLiteral("Compra anulada")});
}
