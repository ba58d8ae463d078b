/*
 * Shows the invoice part of a sale: a box for its voucher, a button to request one, or nothing.
 * Each change of the sale, the invoicing status or the busy flag leads to render, which replaces
 * the whole content instead of updating it. Requests and links set the busy flag around their
 * wait, which disables the buttons that start them; printing and saving do not. The coroutines
 * hold a guard on the section, because it may be destroyed while they wait.
 */
#include "screens/ventas/factura_arca_seccion.h"

#include "controllers/escrituras_de_ventas.h"
#include "core/formato/formato.h"
#include "core/network/validation_errors.h"
#include "core/platform/enlace_externo.h"
#include "core/platform/platform.h"
#include "core/state/state.h"
#include "core/widgets/busy_spinner.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/snack_bar.h"
#include "providers/arca_providers.h"
#include "screens/ventas/factura_arca.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kGrisDetalle(0x5B, 0x63, 0x86);

struct AspectoDeComprobante {
    QColor color;
    QString icono;
    QString titulo;
};

// A voucher that is neither authorised nor rejected is shown as waiting, so this always has an
// answer. Only the authorised title carries the full number.
AspectoDeComprobante aspectoDe(const ComprobanteArcaModel &c) {
    if (c.autorizado())
        return {QColor(0x1E, 0x9E, 0x6F), QStringLiteral("verified"),
                c.nombreTipo + u' ' + c.numeroCompleto.value_or(QString())};
    if (c.rechazado())
        return {QColor(0xE0, 0x50, 0x5F), QStringLiteral("error_outline"), c.nombreTipo + QStringLiteral(": ARCA la rechazó")};
    return {QColor(0xE8, 0xA2, 0x3C), QStringLiteral("hourglass_empty"), c.nombreTipo + QStringLiteral(": esperando a ARCA")};
}

// The line under the title and its colour; none for a state without one.
std::optional<std::pair<QString, QColor>> detalleDe(const ComprobanteArcaModel &c) {
    if (c.autorizado())
        return std::pair{QStringLiteral("CAE ") + c.cae.value_or(QString()) + QStringLiteral(" · vence el ") +
                             formato::fechaCorta(c.caeVence),
                         QColor(0x23, 0x2C, 0x63)};
    // The stored error, when there is one, replaces the general text, so a pending voucher can say
    // why it is still waiting.
    if (c.pendiente()) return std::pair{c.error.value_or(QStringLiteral("Se pide sola apenas ARCA responda.")), kGrisDetalle};
    if (c.rechazado()) return std::pair{c.error.value_or(QString()), QColor(0xE0, 0x50, 0x5F)};
    return std::nullopt;
}

// Style sheets take the colour as text: the authorised green at 0.08 becomes "rgba(30, 158, 111,
// 0.08)".
QString rgba(const QColor &color, qreal opacity) {
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(opacity);
}

// Builds a button without a parent; the layout it is added to adopts it. "tonal" is styled right
// here, while other variants are passed on as the "variant" property. The icon is white only on
// "filled", where the blue one is meant for lighter backgrounds.
QPushButton *botonDeFactura(const QString &texto, const QString &icono, const QString &nombre, const QString &variante) {
    auto *b = new QPushButton(texto);
    b->setObjectName(nombre);
    b->setCursor(Qt::PointingHandCursor);
    const bool relleno = variante == QLatin1String("filled");
    b->setIcon(material_icons::icon(icono, relleno ? QColor(Qt::white) : QColor(0x3D, 0x4F, 0xA8)));
    b->setIconSize(QSize(18, 18));
    if (variante == QLatin1String("tonal")) {
        b->setStyleSheet(QStringLiteral("QPushButton { background-color: rgba(61, 79, 168, 0.12); color: #232C63;"
                                        " border: none; border-radius: 20px; min-height: 40px; padding: 0px 16px; }"
                                        " QPushButton:hover { background-color: rgba(61, 79, 168, 0.18); }"
                                        " QPushButton:disabled { color: rgba(35, 44, 99, 0.38); }"));
    } else {
        b->setProperty("variant", variante);
    }
    return b;
}

} // namespace

FacturaArcaSeccion::FacturaArcaSeccion(VentaModel venta, QWidget *parent) : QWidget(parent), venta_(std::move(venta)) {
    setObjectName(QStringLiteral("facturaArca"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout must exist by now, since render adds its content to it.
    consumer_ = new state::Consumer(this, [this] { render(); });
    consumer_->renderNow();
}

void FacturaArcaSeccion::setVenta(VentaModel venta) {
    // An equal sale causes no rebuild, so the owner may pass the sale again at no cost.
    if (venta == venta_) return;
    venta_ = std::move(venta);
    consumer_->scheduleRender();
}

// Renders at once, so the buttons are already disabled when the caller goes on to its request.
// Setting the value it already has does nothing.
void FacturaArcaSeccion::setOcupada(bool ocupada) {
    if (ocupada_ == ocupada) return;
    ocupada_ = ocupada;
    consumer_->renderNow();
}

void FacturaArcaSeccion::render() {
    // Watched before the branch, so the section follows the status even while a voucher is shown
    // and the value is not needed.
    const auto estado = consumer_->watch(arca_providers::arcaEstadoProvider);
    QWidget *nuevo = nullptr;
    if (venta_.comprobanteArca) {
        nuevo = cajaDelComprobante(*venta_.comprobanteArca);
    } else {
        // The status never fails; until it is read invoicing counts as not active.
        const bool activa = estado.valueOrNull() && estado.valueOrNull()->activo;
        // Cancelled sales and those still waiting to be synchronised get no button, even with
        // invoicing active.
        if (activa && !venta_.estaAnulada() && !venta_.pendienteSync) nuevo = botonHacerFactura();
    }
    // render can run inside the click of a button that belongs to this old content, through
    // setOcupada. Deleting it immediately would destroy the button while its signal is being
    // delivered, so it is hidden now and deleted later.
    if (contenido_) {
        contenido_->hide();
        contenido_->deleteLater();
    }
    contenido_ = nuevo;
    if (contenido_) layout()->addWidget(contenido_);
    // With nothing to show the whole section hides, so it leaves no gap in the owner's layout.
    setVisible(contenido_ != nullptr);
}

QWidget *FacturaArcaSeccion::botonHacerFactura() {
    auto *fila = new QWidget;
    auto *h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    auto *b = botonDeFactura(QStringLiteral("Hacer factura electrónica"), QStringLiteral("receipt"),
                             QStringLiteral("hacerFactura"), QStringLiteral("outlined"));
    b->setEnabled(!ocupada_);
    connect(b, &QPushButton::clicked, this, [this] {
        // Tested again at the click, besides disabling the button, so that two requests from this
        // section cannot overlap.
        if (!ocupada_) async::detach(facturar());
    });
    h->addWidget(b);
    h->addStretch(1);
    return fila;
}

// Builds the box from top to bottom: title row, detail line if the state has one, and actions. The
// handlers capture only `this` and read the sale when clicked, so none of them keeps the reference
// `c`.
QWidget *FacturaArcaSeccion::cajaDelComprobante(const ComprobanteArcaModel &c) {
    const AspectoDeComprobante aspecto = aspectoDe(c);
    auto *caja = new QFrame;
    caja->setObjectName(QStringLiteral("comprobante"));
    // The selector names the frame, because labels are QFrames too and a rule for the bare type
    // would draw the border around each of them.
    caja->setStyleSheet(QStringLiteral("QFrame#comprobante { background-color: %1; border: 1px solid %2; border-radius: 12px; }")
                            .arg(rgba(aspecto.color, 0.08), rgba(aspecto.color, 0.40)));
    auto *v = new QVBoxLayout(caja);
    v->setContentsMargins(14, 14, 14, 14);
    v->setSpacing(8);

    auto *cabecera = new QHBoxLayout;
    cabecera->setSpacing(8);
    auto *icono = new PlainLabel;
    icono->setPixmap(material_icons::icon(aspecto.icono, aspecto.color).pixmap(22, 22));
    cabecera->addWidget(icono);
    auto *titulo = new PlainLabel(aspecto.titulo);
    titulo->setObjectName(QStringLiteral("tituloFactura"));
    titulo->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 700; background: transparent;"));
    cabecera->addWidget(titulo, 1);
    // Marks a test voucher beside its title, whatever its state.
    if (c.esPrueba()) {
        auto *prueba = new PlainLabel(QStringLiteral("Prueba"));
        prueba->setObjectName(QStringLiteral("prueba"));
        prueba->setStyleSheet(QStringLiteral("font-size: 12px; color: #5B6386; background: white;"
                                             " border: 1px solid #DDE0EC; border-radius: 8px; padding: 1px 8px;"));
        cabecera->addWidget(prueba);
    }
    v->addLayout(cabecera);

    if (const auto detalle = detalleDe(c)) {
        auto *linea = new PlainLabel(detalle->first);
        linea->setObjectName(QStringLiteral("detalleFactura"));
        linea->setWordWrap(true);
        linea->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(detalle->second.name()));
        v->addWidget(linea);
    }

    auto *botones = new QWidget;
    auto *flow = new FlowLayout(botones, 8);
    flow->setContentsMargins(0, 4, 0, 0);
    if (c.autorizado()) {
        auto *a4 = botonDeFactura(QStringLiteral("Imprimir A4"), QStringLiteral("print"), QStringLiteral("imprimirA4"),
                                  QStringLiteral("filled"));
        // Printing stays enabled while busy, as it neither sets nor reads the flag.
        connect(a4, &QPushButton::clicked, this, [this] { async::detach(imprimir(false)); });
        auto *ticket = botonDeFactura(QStringLiteral("Ticket 80 mm"), QStringLiteral("receipt"), QStringLiteral("ticket"),
                                      QStringLiteral("outlined"));
        connect(ticket, &QPushButton::clicked, this, [this] { async::detach(imprimir(true)); });
        auto *whatsapp = botonDeFactura(QStringLiteral("Enviar por WhatsApp"), QStringLiteral("chat"),
                                        QStringLiteral("whatsapp"), QStringLiteral("tonal"));
        whatsapp->setEnabled(!ocupada_);
        // Sending and copying share one coroutine, since both first ask for the invoice's link;
        // the argument says what is done with it.
        connect(whatsapp, &QPushButton::clicked, this, [this] {
            if (!ocupada_) async::detach(enviarWhatsApp(false));
        });
        auto *copiar = botonDeFactura(QStringLiteral("Copiar enlace"), QStringLiteral("link"),
                                      QStringLiteral("copiarEnlace"), QStringLiteral("text"));
        copiar->setEnabled(!ocupada_);
        connect(copiar, &QPushButton::clicked, this, [this] {
            if (!ocupada_) async::detach(enviarWhatsApp(true));
        });
        auto *pdf = botonDeFactura(QStringLiteral("PDF"), QStringLiteral("picture_as_pdf"), QStringLiteral("pdf"),
                                   QStringLiteral("text"));
        connect(pdf, &QPushButton::clicked, this, [this] { async::detach(compartir()); });
        for (QWidget *b : {static_cast<QWidget *>(a4), static_cast<QWidget *>(ticket), static_cast<QWidget *>(whatsapp),
                           static_cast<QWidget *>(copiar), static_cast<QWidget *>(pdf)})
            flow->addWidget(b);
    } else {
        // Rejected and pending vouchers both come here, and retrying makes the same request as the
        // first attempt.
        auto *reintentar = botonDeFactura(QStringLiteral("Reintentar ahora"), QStringLiteral("refresh"),
                                          QStringLiteral("reintentar"), QStringLiteral("filled"));
        reintentar->setEnabled(!ocupada_);
        if (ocupada_) {
            // A small spinner in place of the icon while the request runs.
            reintentar->setIcon(QIcon());
            // A layout inside the button places the spinner 12 px from the left edge; the 36 px
            // padding below moves the text clear of it.
            auto *h = new QHBoxLayout(reintentar);
            h->setContentsMargins(12, 0, 0, 0);
            h->addWidget(new BusySpinner(Qt::white, 16, 2));
            h->addStretch(1);
            reintentar->setStyleSheet(QStringLiteral("padding-left: 36px;"));
        }
        connect(reintentar, &QPushButton::clicked, this, [this] {
            if (!ocupada_) async::detach(facturar());
        });
        flow->addWidget(reintentar);
    }
    v->addWidget(botones);
    return caja;
}

async::Task<void> FacturaArcaSeccion::facturar() {
    auto alive = async::guard(this);
    // Copied before the wait, since setVenta may replace the sale meanwhile.
    const QString ventaId = venta_.id;
    setOcupada(true);
    std::optional<ComprobanteArcaModel> comprobante;
    std::exception_ptr error;
    try {
        auto repositorio = consumer_->read(arca_providers::arcaRepositoryProvider);
        auto pedido = escrituras_de_ventas::pedirFactura(std::move(repositorio), ventaId);
        // The answer is used only to choose a message. The box shows a new voucher when the owner
        // passes the updated sale to setVenta.
        comprobante = co_await std::move(pedido);
    } catch (...) {
        error = std::current_exception();
    }
    // From here on members are used, which is valid only if the section survived the wait.
    if (!alive) co_return;
    if (error)
        snack_bar::show(this, ValidationErrors::messageOf(error));
    else if (!comprobante->autorizado())
        snack_bar::show(this, comprobante->error.value_or(QStringLiteral("ARCA no la autorizó todavía.")));
    // Reached after success and failure alike, so the buttons come back in either case.
    setOcupada(false);
}

async::Task<void> FacturaArcaSeccion::enviarWhatsApp(bool soloCopiar) {
    auto alive = async::guard(this);
    const QString ventaId = venta_.id;
    setOcupada(true);
    std::exception_ptr error;
    bool abierto = true;
    try {
        auto repositorio = consumer_->read(arca_providers::arcaRepositoryProvider);
        const ArcaRepository::EnlaceFactura enlace = co_await repositorio->enlaceFactura(ventaId);
        // Neither branch uses the section, so the link is still copied or opened if the section
        // was destroyed while it was being fetched.
        if (soloCopiar) {
            platform::require(platform::services().clipboard, "clipboard").setText(enlace.enlace);
        } else {
            // A false answer is not an exception; it is kept apart to get its own message below.
            abierto = co_await enlace_externo::abrir(enlace.whatsapp);
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (alive) {
        // An error comes first, as the later cases assume the link was obtained. Opening WhatsApp
        // successfully shows nothing.
        if (error)
            snack_bar::show(this, ValidationErrors::messageOf(error));
        else if (soloCopiar)
            snack_bar::show(this, QStringLiteral("Enlace copiado"));
        else if (!abierto)
            snack_bar::show(this, QStringLiteral("No se pudo abrir WhatsApp."));
        setOcupada(false);
    }
}

async::Task<void> FacturaArcaSeccion::imprimir(bool ticket) {
    auto alive = async::guard(this);
    std::exception_ptr error;
    try {
        // The sale is copied into the printing coroutine, so a later setVenta does not change what
        // is being printed.
        co_await factura_arca::imprimirFactura(*consumer_, venta_, ticket);
    } catch (...) {
        error = std::current_exception();
    }
    // If the section is gone there is nowhere to show the message, and the failure is dropped.
    if (error && alive) snack_bar::show(this, QStringLiteral("No se pudo imprimir: ") + async::describe(error));
}

// Follows the same pattern as imprimir, with the A4 document and a message about saving, and
// leaves the busy flag alone.
async::Task<void> FacturaArcaSeccion::compartir() {
    auto alive = async::guard(this);
    std::exception_ptr error;
    try {
        co_await factura_arca::compartirFactura(*consumer_, venta_);
    } catch (...) {
        error = std::current_exception();
    }
    if (error && alive) snack_bar::show(this, QStringLiteral("No se pudo guardar el PDF: ") + async::describe(error));
}
