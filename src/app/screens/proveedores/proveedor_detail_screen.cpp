/*
 * Shows a supplier with its account and purchases, and sends payments to it. render() first needs
 * the supplier's record; once there is one, each of the three parts reads its own provider, sums
 * up what it would show in a string and rebuilds its widgets only if that string differs from the
 * last one. A payment goes from registrarPago(), which first deals with an earlier write left
 * uncertain, to pedirPago() and its dialog, and ends in enviarPago(). The flag pagando_ spans the
 * sending: it keeps a second payment from starting and, through render(), marks the button as
 * busy.
 */
#include "screens/proveedores/proveedor_detail_screen.h"

#include "controllers/escrituras_de_compras.h"
#include "controllers/escrituras_inciertas.h"
#include "controllers/mapa_de_escrituras.h"
#include "controllers/permiso_actual.h"
#include "controllers/relectura_de_pagina.h"
#include "controllers/proveedores_controller.h"
#include "core/formato/dinero.h"
#include "core/navigation/navigator.h"
#include "core/navigation/pantalla_simple.h"
#include "core/network/resultado_incierto.h"
#include "core/network/validation_errors.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/botones.h"
#include "core/widgets/busy_spinner.h"
#include "core/widgets/contenido_en_espera.h"
#include "core/widgets/detalle_de_documento.h"
#include "core/widgets/escritura_incierta_dialog.h"
#include "core/widgets/filas_por_clave.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/refresh_action.h"
#include "core/widgets/snack_bar.h"
#include "core/widgets/boton_ocupado.h"
#include "models/permission_keys.h"
#include "providers/proveedores_providers.h"
#include "screens/clientes/movimiento_cta_cte_item.h"
#include "screens/clientes/pago_cta_cte_dialog.h"
#include "screens/compras/compra_detail_screen.h"
#include "screens/compras/compra_list_item.h"
#include "screens/proveedores/proveedor_form_screen.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Hides each widget at once because deleteLater() waits for the event loop, and the old ones would
// show among the new until then. The deferred deletion also spares a row whose own click is still
// being handled. takeAt() hands over the layout item, so it is deleted here. Meant for sections
// that hold widgets directly: a nested layout would be deleted with its widgets left behind.
void vaciarSeccion(QVBoxLayout *seccion) {
    while (QLayoutItem *item = seccion->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

// A part's state in words, to tell whether it changed: "cargando", "error:<text>" or the data.
template <typename T, typename Describir>
QString estadoEnPalabras(const state::AsyncValue<T> &estado, Describir describir) {
    // The error goes first, so a state that has both an error and an earlier value reads as the
    // error, as in the parts that draw it.
    if (estado.hasError()) return QStringLiteral("error:") + async::describe(estado.error());
    if (const T *valor = estado.valueOrNull()) return describir(*valor);
    return QStringLiteral("cargando");
}

// A purchase c1 in state x with a total of 1500 gives "datos:c1|x|1500;". The prefix sets an empty
// list, "datos:", apart from "cargando" and from the empty string the screen starts with. Only
// these three fields, the order and the set of purchases cause a rebuild.
QString palabrasDeCompras(const PaginatedResponse<CompraModel> &p) {
    QString s;
    for (const CompraModel &c : p.data)
        s += c.id + QLatin1Char('|') + c.estado + QLatin1Char('|') + QString::number(c.total) + QLatin1Char(';');
    return QStringLiteral("datos:") + s;
}

QWidget *spinnerDeSeccion() {
    auto *s = new BusySpinner(palette::primary, 22, 2);
    s->setObjectName(QStringLiteral("cargando"));
    return s;
}

PlainLabel *avisoDeSeccion(const QString &texto, const QString &nombre) {
    auto *l = detalle_de_documento::texto(texto, nombre);
    l->setProperty("role", QStringLiteral("muted"));
    return l;
}

} // namespace

ProveedorDetailScreen::ProveedorDetailScreen(QString proveedorId, QWidget *parent)
    : QWidget(parent), proveedorId_(std::move(proveedorId)) {
    pagina_ = new PaginaConEstados({.anchoMaximo = 820, .margenes = QMargins(24, 20, 24, 24)});
    contenido_ = contenido_en_espera::reservar(this, new QWidget);
    auto *v = new QVBoxLayout(contenido_);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    datos_ = new QVBoxLayout;
    datos_->setSpacing(6);
    v->addLayout(datos_);
    v->addWidget(detalle_de_documento::divisor());

    auto *cabeceraCuenta = new QHBoxLayout;
    cabeceraCuenta->addWidget(detalle_de_documento::titulo(QStringLiteral("Cuenta corriente")), 1);
    registrarPago_ = botones::nuevo(QStringLiteral("Registrar pago"), QStringLiteral("registrarPago"),
                                    botones::Variante::texto, QStringLiteral("add"), palette::primary);
    connect(registrarPago_, &QPushButton::clicked, this, [this] { registrarPago(); });
    cabeceraCuenta->addWidget(registrarPago_);
    v->addLayout(cabeceraCuenta);
    cuenta_ = new QVBoxLayout;
    cuenta_->setSpacing(4);
    v->addLayout(cuenta_);
    v->addWidget(detalle_de_documento::divisor());
    v->addWidget(detalle_de_documento::titulo(QStringLiteral("Historial de compras")));
    compras_ = new QVBoxLayout;
    compras_->setSpacing(0);
    v->addLayout(compras_);
    v->addStretch(1);

    editar_ = new IconButton(QStringLiteral("edit"), palette::ink, QStringLiteral("Editar"));
    editar_->setObjectName(QStringLiteral("editar"));
    connect(editar_, &QAbstractButton::clicked, this, [this] { editar(); });
    using mapa_de_escrituras::Dato;
    // Static, so the refresh lambda can use it without a capture; the same list serves the read on
    // opening below.
    static const std::vector<Dato> datos{Dato::proveedor, Dato::cuentaDeProveedor, Dato::comprasDeProveedor};
    auto *refrescar = new RefreshAction(this, [this] {
        return relectura_de_pagina::refrescar(consumer_, datos, {.proveedor = proveedorId_},
                                              proveedores_controller::proveedorDetailProvider(proveedorId_));
    }, nullptr, palette::ink);
    pantalla_simple::montar(this, QStringLiteral("Detalle del proveedor"), pagina_, SimplePage::Body::fixed,
                            {refrescar, editar_});
    relectura_de_pagina::alAbrir(datos, {.proveedor = proveedorId_});
    // Comes last: render() uses the page, the buttons and the section layouts, and consumer_ gets
    // its value here. The lambdas above read consumer_ when they run, not when they are made.
    pantalla_simple::consumidor(this, consumer_, [this] { render(); });
}

void ProveedorDetailScreen::render() {
    const bool puedeModificar = permiso_actual::tiene(consumer_, permission_keys::modificarProveedores);
    editar_->setVisible(puedeModificar);
    registrarPago_->setVisible(puedeModificar);
    boton_ocupado::poner(registrarPago_, pagando_);
    const auto estado = consumer_->watch(proveedores_controller::proveedorDetailProvider(proveedorId_));
    // Without a supplier the three parts are not reached, so the account and the purchases are not
    // watched until its record has arrived.
    if (!pagina_->mostrar(estado)) return;
    renderDatos();
    renderCuenta();
    renderCompras();
    pagina_->mostrarContenido(contenido_);
}

// Dereferences the value unchecked: render() gets here only after the page has accepted the same
// state.
void ProveedorDetailScreen::renderDatos() {
    const auto estado = consumer_->watch(proveedores_controller::proveedorDetailProvider(proveedorId_));
    const ProveedorModel *p = estado.valueOrNull();
    // JSON keeps the fields apart: "ab" followed by an empty field and "a" followed by "b" would
    // look the same if simply joined, and the change would be missed.
    const QString palabras = QString::fromUtf8(QJsonDocument::fromVariant(QVariantList{
        p->id, p->nombre, p->cuit.value_or(QString()), p->contacto.value_or(QString()), p->direccion.value_or(QString()),
        p->telefono.value_or(QString()), p->email.value_or(QString()), p->activo}).toJson());
    if (palabras == mostradoDatos_) return;
    mostradoDatos_ = palabras;
    vaciarSeccion(datos_);
    PlainLabel *inactivo = nullptr;
    if (!p->activo) {
        inactivo = detalle_de_documento::texto(QStringLiteral("Inactivo"), QStringLiteral("chipInactivo"),
                                               QStringLiteral("border: 1px solid %1; border-radius: 8px; padding: 3px 10px;")
                                                   .arg(palette::hairline.name()));
        inactivo->setWordWrap(false);
    }
    datos_->addWidget(detalle_de_documento::encabezado(p->nombre, inactivo));
    const std::pair<const char *, const std::optional<QString> *> lineas[] = {
        {"CUIT: ", &p->cuit}, {"Contacto: ", &p->contacto}, {"Dirección: ", &p->direccion},
        {"Teléfono: ", &p->telefono}, {"Email: ", &p->email}};
    for (const auto &[etiqueta, valor] : lineas)
        if (*valor) datos_->addWidget(detalle_de_documento::texto(QString::fromUtf8(etiqueta) + **valor, QStringLiteral("dato")));
}

void ProveedorDetailScreen::renderCuenta() {
    const auto estado = consumer_->watch(proveedores_controller::proveedorCuentaCorrienteProvider(proveedorId_));
    // With a balance of 1500 and one movement m1 of 1500 the string is "datos:1500;m11500". An
    // unchanged one leaves the present widgets in place, so unrelated renders, such as the one
    // when a payment starts, do not rebuild the rows.
    const QString palabras = estadoEnPalabras(estado, [](const ProveedorCuentaCorrienteModel &c) {
        QString s = QStringLiteral("datos:") + QString::number(c.saldo);
        for (const auto &m : c.movimientos.data) s += QLatin1Char(';') + m.id + QString::number(m.monto);
        return s;
    });
    if (palabras == mostradoCuenta_) return;
    mostradoCuenta_ = palabras;
    vaciarSeccion(cuenta_);
    if (estado.hasError()) {
        cuenta_->addWidget(detalle_de_documento::texto(
            QStringLiteral("Error al cargar cuenta corriente: ") + async::describe(estado.error()), QStringLiteral("errorCuenta")));
        return;
    }
    const ProveedorCuentaCorrienteModel *cuenta = estado.valueOrNull();
    if (!cuenta) {
        cuenta_->addWidget(spinnerDeSeccion(), 0, Qt::AlignLeft);
        return;
    }
    // Amber for a balance above zero; zero and negative balances are green.
    const QColor color = cuenta->saldo > 0 ? palette::statusAmber : palette::statusGreen;
    cuenta_->addWidget(detalle_de_documento::texto(QStringLiteral("Saldo: ") + dinero::texto(cuenta->saldo),
                                                   QStringLiteral("saldo"),
                                                   QStringLiteral("font-size: 20px; font-weight: 700; color: %1;")
                                                       .arg(color.name())));
    if (cuenta->movimientos.data.empty())
        cuenta_->addWidget(avisoDeSeccion(QStringLiteral("Todavía no tiene movimientos."), QStringLiteral("sinMovimientos")));
    // Only the movements in sight are made: an account of years costs a screenful.
    auto *movimientos = new FilasPorClave(FilasPorClave::Construccion::aDemanda);
    movimientos->mostrar(cuenta->movimientos.data, [](const CuentaCorrienteMovimientoModel &m) { return m.id; },
                         [](const CuentaCorrienteMovimientoModel &m) {
                             auto *fila = new MovimientoCtaCteItem(m);
                             fila->setObjectName(QStringLiteral("movimiento"));
                             return fila;
                         });
    cuenta_->addWidget(movimientos);
}

// Follows the same steps as renderCuenta(): compare, remember, empty, then draw the error, the
// spinner or the rows. The string is stored before drawing because the error and loading cases
// return early.
void ProveedorDetailScreen::renderCompras() {
    const auto estado = consumer_->watch(proveedores_controller::proveedorComprasProvider(proveedorId_));
    const QString palabras = estadoEnPalabras(estado, palabrasDeCompras);
    if (palabras == mostradoCompras_) return;
    mostradoCompras_ = palabras;
    vaciarSeccion(compras_);
    if (estado.hasError()) {
        compras_->addWidget(detalle_de_documento::texto(
            QStringLiteral("Error al cargar compras: ") + async::describe(estado.error()), QStringLiteral("errorCompras")));
        return;
    }
    const auto *pagina = estado.valueOrNull();
    if (!pagina) {
        compras_->addWidget(spinnerDeSeccion(), 0, Qt::AlignLeft);
        return;
    }
    if (pagina->data.empty())
        compras_->addWidget(avisoDeSeccion(QStringLiteral("Todavía no tiene compras."), QStringLiteral("sinCompras")));
    for (const CompraModel &c : pagina->data)
        compras_->addWidget(new CompraListItem(c, [this, id = c.id] {
            if (Navigator *n = Navigator::of(this)) n->push(new CompraDetailScreen(id));
        }));
}

// Reads without watching, since a single value is needed at the click; the form receives its own
// copy.
void ProveedorDetailScreen::editar() {
    const auto estado = consumer_->read(proveedores_controller::proveedorDetailProvider(proveedorId_));
    const ProveedorModel *proveedor = estado.valueOrNull();
    if (!proveedor) return;
    if (Navigator *n = Navigator::of(this)) n->push(new ProveedorFormScreen(*proveedor));
}

// One callback takes a pending write to send again, the other goes on with a new payment. Both may
// run after the screen is gone, hence the QPointer, and the first checks pagando_ again because a
// payment may have begun in the meantime.
void ProveedorDetailScreen::registrarPago() {
    if (pagando_) return;
    QPointer<ProveedorDetailScreen> self(this);
    escritura_incierta_dialog::antesDeEscribir(
        this, *consumer_, mapa_de_escrituras::Escritura::pagoAProveedor, proveedorId_,
        [self](EscrituraIncierta pendiente) {
            if (self && !self->pagando_)
                async::detach(self->enviarPago(
                    async::sinValor(escrituras_inciertas::reenviar(*self->consumer_, std::move(pendiente)))));
        },
        [self] {
            if (self) self->pedirPago();
        });
}

// A balance that has not loaded counts as 0 for the dialog. The intention starts without
// description or amount, and the callback completes it with the supplier's name and the amount
// entered.
void ProveedorDetailScreen::pedirPago() {
    const auto cuenta = consumer_->read(proveedores_controller::proveedorCuentaCorrienteProvider(proveedorId_));
    const qint64 saldo = cuenta.valueOrNull() ? cuenta.valueOrNull()->saldo : 0;
    // One payment, one id: made as its dialog opens.
    IntencionDeEscritura intencion = escrituras_inciertas::nueva(
        *consumer_, mapa_de_escrituras::Escritura::pagoAProveedor, proveedorId_, QString(), std::nullopt);
    QPointer<ProveedorDetailScreen> self(this);
    // mutable because the callback writes to its own copy of the intention and then moves it into
    // the write. An empty pago ends it with nothing sent.
    PagoCtaCteDialog::abrir(this, saldo, [self, intencion](std::optional<PagoCtaCte> pago) mutable {
        if (!self || !pago || self->pagando_) return;
        const auto proveedor = self->consumer_->read(proveedores_controller::proveedorDetailProvider(self->proveedorId_));
        intencion.descripcion = proveedor.valueOrNull() ? QStringLiteral("Pago al proveedor ") + proveedor.valueOrNull()->nombre
                                                        : QStringLiteral("Pago a un proveedor");
        intencion.monto = pago->monto;
        auto repositorio = self->consumer_->read(proveedores_providers::proveedoresRepositoryProvider);
        async::detach(self->enviarPago(escrituras_de_compras::pagarAProveedor(
            std::move(repositorio), std::move(intencion), self->proveedorId_, pago->formaPago, pago->monto, pago->nota)));
    });
}

// Shared by new and resent payments. The guard is taken before the first suspension, as the screen
// may be destroyed while the payment runs; after the await no member is touched until it has been
// checked.
async::Task<void> ProveedorDetailScreen::enviarPago(async::Task<void> pago) {
    auto alive = async::guard(this);
    pagando_ = true;
    consumer_->renderNow();
    std::exception_ptr error;
    try {
        co_await std::move(pago);
    } catch (...) {
        // Kept rather than handled here, so success and failure share the steps that free the
        // button and show the message.
        error = std::current_exception();
    }
    if (!alive) co_return;
    // Cleared before the render, which would otherwise draw the button as busy again.
    pagando_ = false;
    consumer_->renderNow();
    snack_bar::show(this, error ? resultado_incierto::textoDeFalla(
                                      error, QStringLiteral("No se pudo registrar: ") + ValidationErrors::messageOf(error))
                                : QStringLiteral("Pago registrado"));
}
