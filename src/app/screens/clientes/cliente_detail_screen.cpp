/*
 * Shows one customer from four providers, which render() watches together and pours into widgets
 * the constructor built once. Payments follow their own path: registrarPago() deals first with a
 * kept payment of unknown outcome, pedirPago() asks for a new one, enviarPago() runs either and
 * pagoTerminado() reports it. pagando_ is set from sending to outcome and bars a second payment
 * meanwhile. Dialogs and tasks can outlast the page, so their callbacks hold it through a
 * QPointer.
 */
#include "screens/clientes/cliente_detail_screen.h"

#include "core/widgets/refresh_action.h"
#include "controllers/relectura_de_pagina.h"
#include "controllers/auth_controller.h"
#include "controllers/clientes_controller.h"
#include "controllers/escrituras_de_clientes.h"
#include "controllers/escrituras_inciertas.h"
#include "core/async/tasks.h"
#include "core/navigation/navigator.h"
#include "core/navigation/pantalla_simple.h"
#include "core/network/resultado_incierto.h"
#include "core/network/validation_errors.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/botones.h"
#include "core/widgets/contenido_en_espera.h"
#include "core/widgets/escritura_incierta_dialog.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/boton_ocupado.h"
#include "models/permission_keys.h"
#include "providers/clientes_providers.h"
#include "screens/clientes/cliente_detail_vistas.h"
#include "screens/clientes/cliente_form_screen.h"
#include "screens/clientes/pago_cta_cte_dialog.h"
#include "screens/clientes/venta_historial_item.h"
#include "screens/ventas/venta_detail_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using mapa_de_escrituras::Escritura;

constexpr int kAnchoDetalleCliente = 900;

// A block of the detail that loads on its own: "<prefijo>" and the failure's text when it fails.
PaginaConEstados *bloqueDelCliente(const QString &nombre, const QString &prefijoError, const QString &vacio = {}) {
    // The prefix is captured by copy, since the error function is called long after this one has
    // returned.
    auto *bloque = new PaginaConEstados(
        {.vacio = vacio,
         .error = [prefijoError](std::exception_ptr e) { return prefijoError + async::describe(e); },
         .desplazable = false});
    bloque->setObjectName(nombre);
    return bloque;
}

} // namespace

ClienteDetailScreen::ClienteDetailScreen(QString id, QWidget *parent) : QWidget(parent), id_(std::move(id)) {
    setObjectName(QStringLiteral("clienteDetailScreen"));
    pagina_ = new PaginaConEstados({.anchoMaximo = kAnchoDetalleCliente, .margenes = QMargins(24, 24, 24, 24)});

    // The body is built now but kept aside; render() hands it to pagina_ once there is a customer
    // to show. The statistics and account views below work the same way inside their own blocks.
    contenido_ = contenido_en_espera::reservar(this, new QWidget);
    auto *columna = new QVBoxLayout(contenido_);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(12);
    datos_ = new DatosDelCliente;
    columna->addWidget(datos_);

    columna->addWidget(cliente_detalle::divisor());
    columna->addWidget(cliente_detalle::titulo(QStringLiteral("Total comprado")));
    estadisticas_ = bloqueDelCliente(QStringLiteral("estadisticas"), QStringLiteral("Error al cargar estadísticas: "));
    resumen_ = contenido_en_espera::reservar(this, new ResumenDeCompras);
    columna->addWidget(estadisticas_);

    columna->addWidget(cliente_detalle::divisor());
    auto *encabezado = new QHBoxLayout;
    encabezado->addWidget(cliente_detalle::titulo(QStringLiteral("Cuenta corriente")));
    encabezado->addStretch(1);
    registrarPago_ = botones::nuevo(QStringLiteral("Registrar pago"), QStringLiteral("registrarPago"),
                                    botones::Variante::texto, QStringLiteral("add"), palette::primary);
    // Hidden until render() has read the user's permissions, so that nobody sees the button before
    // the right to use it is known. The edit action starts hidden for the same reason.
    registrarPago_->hide();
    connect(registrarPago_, &QPushButton::clicked, this, [this] { registrarPago(); });
    encabezado->addWidget(registrarPago_);
    columna->addLayout(encabezado);
    cuenta_ = bloqueDelCliente(QStringLiteral("cuentaCorriente"), QStringLiteral("Error al cargar cuenta corriente: "));
    cuentaVista_ = contenido_en_espera::reservar(this, new CuentaCorrienteVista);
    columna->addWidget(cuenta_);

    columna->addWidget(cliente_detalle::divisor());
    columna->addWidget(cliente_detalle::titulo(QStringLiteral("Historial de ventas")));
    ventas_ = bloqueDelCliente(QStringLiteral("historialVentas"), QStringLiteral("Error al cargar ventas: "),
                               QStringLiteral("Todavía no tiene ventas."));
    columna->addWidget(ventas_);
    columna->addStretch(1);

    editar_ = new IconButton(QStringLiteral("edit"), palette::ink, QStringLiteral("Editar"));
    editar_->setObjectName(QStringLiteral("editar"));
    editar_->hide();
    connect(editar_, &QAbstractButton::clicked, this, [this] { editar(); });
    using mapa_de_escrituras::Dato;
    // One list serves both the refresh action and the re-reading on opening, so the two cover the
    // same data. It is static and shared by every customer's page, which is why the id travels
    // separately.
    static const std::vector<Dato> datos{Dato::cliente, Dato::cuentaDeCliente, Dato::estadisticasDeCliente,
                                         Dato::ventasDeCliente};
    // consumer_ is not set yet at this point. The function reaches it through `this` when the user
    // refreshes, by which time the constructor has finished.
    auto *refrescar = new RefreshAction(this, [this] {
        return relectura_de_pagina::refrescar(consumer_, datos, {.cliente = id_},
                                              clientes_controller::clienteDetailProvider(id_));
    }, nullptr, palette::ink);
    pantalla_simple::montar(this, QStringLiteral("Detalle del cliente"), pagina_, SimplePage::Body::fixed,
                            {refrescar, editar_});
    relectura_de_pagina::alAbrir(datos, {.cliente = id_});
    // This comes last because render() uses the buttons, the page and all the blocks, and has to
    // find them built.
    pantalla_simple::consumidor(this, consumer_, [this] { render(); });
}

void ClienteDetailScreen::render() {
    namespace cc = clientes_controller;
    const auto auth = consumer_->watch(auth_controller::authControllerProvider);
    const auto *usuario = auth.valueOrNull();
    // Permission is denied at two levels of absence: no value from the session provider yet, or a
    // value that holds no user.
    const auto permite = [usuario](const QString &clave) { return usuario && *usuario && (*usuario)->hasPermission(clave); };
    editar_->setVisible(permite(permission_keys::modificarClientes));
    registrarPago_->setVisible(permite(permission_keys::actualizarCaja));
    // render() can run in the middle of a payment, for instance when the account reloads, so the
    // busy look is set again from pagando_ each time.
    boton_ocupado::poner(registrarPago_, pagando_);

    // All four are watched before anything is shown, so the statistics, the account and the sales
    // do not wait for the customer to arrive.
    const auto cliente = consumer_->watch(cc::clienteDetailProvider(id_));
    const auto ventas = consumer_->watch(cc::clienteVentasProvider(id_));
    const auto estadisticas = consumer_->watch(cc::clienteEstadisticasProvider(id_));
    const auto cuenta = consumer_->watch(cc::clienteCuentaCorrienteProvider(id_));

    // mostrar() returns the value only when there is one to show; otherwise the page presents its
    // own state and the body is left as it was. The fields are filled before the body is put in
    // place, so it does not appear with old or empty texts.
    if (const auto *c = pagina_->mostrar(cliente)) {
        datos_->mostrar(*c);
        pagina_->mostrarContenido(contenido_);
    }
    if (const auto *e = estadisticas_->mostrar(estadisticas)) {
        resumen_->mostrar(*e);
        estadisticas_->mostrarContenido(resumen_);
    }
    if (const auto *c = cuenta_->mostrar(cuenta)) {
        cuentaVista_->mostrar(*c);
        cuenta_->mostrarContenido(cuentaVista_);
    }
    if (const auto *v = ventas_->mostrar(ventas))
        ventas_->mostrarFilas(v->data, [](const VentaModel &venta) { return venta.id; },
                              [this](const VentaModel &venta) {
                                  // The id is copied into the click handler because `venta` refers
                                  // to an element of a list that the next load replaces.
                                  return new VentaHistorialItem(venta, [this, id = venta.id] { abrirVenta(id); });
                              });
}

void ClienteDetailScreen::abrirVenta(const QString &ventaId) {
    // Only the topmost page may push, so a second quick click on a sale does not open its detail
    // twice.
    if (Navigator *n = Navigator::of(this); n && n->isTopmost(this)) n->push(new VentaDetailScreen(ventaId));
}

void ClienteDetailScreen::editar() {
    // The customer as last known, also while it reloads or after a failed reload.
    const auto estado = consumer_->read(clientes_controller::clienteDetailProvider(id_));
    const ClienteModel *cliente = estado.valueOrNull();
    // Before the first load there is no customer to fill the form with, so the action does
    // nothing.
    if (!cliente) return;
    if (Navigator *n = Navigator::of(this); n && n->isTopmost(this)) n->push(new ClienteFormScreen(*cliente));
}

void ClienteDetailScreen::registrarPago() {
    // A payment already on its way ends the flow before any dialog opens.
    if (pagando_) return;
    const QPointer<ClienteDetailScreen> self(this);
    escritura_incierta_dialog::antesDeEscribir(
        this, *consumer_, Escritura::pagoDeCliente, id_,
        [self](EscrituraIncierta pendiente) {
            // Resending passes on the kept payment as it is instead of making a new one, so no
            // second id arises for the same payment. pagando_ is looked at again because another
            // payment may have started while the question was open. sinValor() drops the task's
            // result to fit enviarPago().
            if (self && !self->pagando_)
                self->enviarPago(async::sinValor(escrituras_inciertas::reenviar(*self->consumer_, std::move(pendiente))));
        },
        [self] {
            // Reached when a new payment may be entered.
            if (self) self->pedirPago();
        });
}

void ClienteDetailScreen::pedirPago() {
    const auto cuenta = consumer_->read(clientes_controller::clienteCuentaCorrienteProvider(id_));
    // An account not loaded yet gives 0, and the dialog still opens. The balance is taken once, so
    // a reload while the dialog is open does not change it.
    const qint64 saldo = cuenta.valueOrNull() ? cuenta.valueOrNull()->saldo : 0;
    // One payment, one id: made as its dialog opens.
    IntencionDeEscritura intencion =
        escrituras_inciertas::nueva(*consumer_, Escritura::pagoDeCliente, id_, QString(), std::nullopt);
    const QPointer<ClienteDetailScreen> self(this);
    // The callback owns a copy of the intention and is mutable because the description and the
    // amount are known only when the user answers; the id stays the one made above.
    PagoCtaCteDialog::abrir(this, saldo, [self, intencion](std::optional<PagoCtaCte> pago) mutable {
        // Nothing is sent when the dialog was cancelled, the page is gone or another payment is
        // running.
        if (!pago || !self || self->pagando_) return;
        const auto cliente = self->consumer_->read(clientes_controller::clienteDetailProvider(self->id_));
        // The name is read at the moment of the answer, so a customer who loaded while the dialog
        // was open is still named; otherwise the general text is used.
        intencion.descripcion = cliente.valueOrNull() ? QStringLiteral("Pago del cliente ") + cliente.valueOrNull()->nombre
                                                      : QStringLiteral("Pago de un cliente");
        intencion.monto = pago->monto;
        auto repository = self->consumer_->read(clientes_providers::clientesRepositoryProvider);
        self->enviarPago(escrituras_de_clientes::registrarPago(std::move(repository), std::move(intencion), self->id_,
                                                               pago->formaPago, pago->monto, pago->nota));
    });
}

void ClienteDetailScreen::enviarPago(async::Task<void> pago) {
    // Set before waiting on the task: if the task had already ended, a later assignment could undo
    // the reset in pagoTerminado() and leave the button busy.
    pagando_ = true;
    boton_ocupado::poner(registrarPago_, true);
    const QPointer<ClienteDetailScreen> self(this);
    async::whenDone(std::move(pago), [self](std::exception_ptr error) {
        // An outcome that arrives after the page was closed is dropped without a message.
        if (self) self->pagoTerminado(error);
    });
}

void ClienteDetailScreen::pagoTerminado(std::exception_ptr error) {
    // Cleared for success and failure alike, so the user can try again after an error.
    pagando_ = false;
    boton_ocupado::poner(registrarPago_, false);
    if (error)
        snack_bar::show(this, resultado_incierto::textoDeFalla(
                                  error, QStringLiteral("No se pudo registrar: ") + ValidationErrors::messageOf(error)));
    else
        snack_bar::show(this, QStringLiteral("Pago registrado"));
}
