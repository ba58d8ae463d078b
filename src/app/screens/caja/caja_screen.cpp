#include "screens/caja/caja_screen.h"

#include "controllers/auth_controller.h"
#include "controllers/caja_controller.h"
#include "core/navigation/app_scaffold.h"
#include "core/navigation/navigator.h"
#include "core/network/validation_errors.h"
#include "core/theme/palette.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/refresh_action.h"
#include "core/widgets/snack_bar.h"
#include "models/permission_keys.h"
#include "screens/caja/abrir_caja_dialog.h"
#include "screens/caja/caja_historial_screen.h"
#include "screens/caja/caja_resumen_card.h"
#include "screens/caja/caja_vistas.h"
#include "screens/caja/cerrar_caja_dialog.h"
#include "screens/caja/movimiento_dialog.h"
#include "screens/caja/resultado_cierre_dialog.h"
#include "screens/login/session_guard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int kColumnWidth = 640;

using CajaState = state::AsyncValue<std::optional<CajaModel>>;

QPushButton *botonCaja(const QString &text, const QString &objectName, const QString &variant, const QString &icon,
                       const QColor &iconColor, bool enabled) {
    auto *b = new QPushButton(text);
    b->setObjectName(objectName);
    b->setProperty("variant", variant);
    if (!icon.isEmpty()) b->setIcon(material_icons::icon(icon, iconColor));
    b->setIconSize(QSize(20, 20));
    b->setMinimumHeight(44);
    b->setCursor(Qt::PointingHandCursor);
    b->setEnabled(enabled);
    return b;
}

// "Caja abierta sin conexión": the amber note of a period opened or read without a connection.
QFrame *avisoPendiente() {
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("pendienteSync"));
    const QColor fondo = palette::withOpacity(palette::statusAmber, 0.15);
    card->setStyleSheet(QStringLiteral("QFrame#pendienteSync { background-color: rgba(%1, %2, %3, %4);"
                                       " border-radius: 12px; }")
                            .arg(fondo.red())
                            .arg(fondo.green())
                            .arg(fondo.blue())
                            .arg(fondo.alphaF()));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    auto *icon = new QLabel;
    icon->setPixmap(material_icons::icon(QStringLiteral("sync_problem"), palette::statusAmber).pixmap(24, 24));
    auto *text = new QLabel(QStringLiteral("Caja abierta sin conexión — se sincroniza sola."));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    return card;
}

// Until the terminals screen exists, the "Dispositivos" action opens this stand-in.
QWidget *paginaDispositivosPendiente() {
    auto *page = new QWidget;
    auto *message = caja_vistas::textoCentrado(QStringLiteral("Esta sección todavía no está disponible."), QStringLiteral("pendiente"));
    message->setProperty("role", QStringLiteral("muted"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(QStringLiteral("Dispositivos"), message));
    return page;
}

} // namespace

CajaScreen::CajaScreen(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cajaScreen"));
    consumer_ = new state::Consumer(this, [this] { render(); });

    dispositivos_ = new IconButton(QStringLiteral("devices"), Qt::white, QStringLiteral("Dispositivos"));
    dispositivos_->setObjectName(QStringLiteral("dispositivos"));
    connect(dispositivos_, &QAbstractButton::clicked, this, [this] {
        if (Navigator *nav = Navigator::of(this)) nav->push(paginaDispositivosPendiente());
    });
    auto *historial = new IconButton(QStringLiteral("history"), Qt::white, QStringLiteral("Historial"));
    historial->setObjectName(QStringLiteral("historial"));
    connect(historial, &QAbstractButton::clicked, this, [this] {
        if (Navigator *nav = Navigator::of(this)) nav->push(new CajaHistorialScreen);
    });
    auto *refresh = new RefreshAction(this, [this] { return refrescar(); });

    stack_ = new QStackedWidget;
    stack_->addWidget(caja_vistas::paginaCargando());
    stack_->addWidget(caja_vistas::textoCentrado(QStringLiteral("No pudimos cargar el estado de la caja."),
                                                 QStringLiteral("errorCaja")));
    scroll_ = caja_vistas::areaDeContenido();
    stack_->addWidget(scroll_);

    scaffold_ = new AppScaffold(QStringLiteral("Caja"), stack_,
                                {.section = AppSection::caja, .actions = {dispositivos_, historial, refresh}});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);

    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

void CajaScreen::render() {
    const auto auth = consumer_->watch(auth_controller::authControllerProvider);
    const auto *user = auth.valueOrNull();
    Permisos permisos;
    if (user && *user) {
        permisos.abrir = (*user)->hasPermission(permission_keys::abrirCaja);
        permisos.actualizar = (*user)->hasPermission(permission_keys::actualizarCaja);
        permisos.admin = (*user)->hasRole();
    }
    dispositivos_->setVisible(permisos.admin);

    const CajaState caja = consumer_->watch(caja_controller::cajaControllerProvider);
    if (caja.isLoading()) {
        stack_->setCurrentIndex(0);
    } else if (caja.hasError()) {
        stack_->setCurrentIndex(1);
    } else {
        const std::optional<CajaModel> &periodo = caja.value();
        mostrarContenido(periodo && periodo->estaAbierta() ? vistaAbierta(*periodo, permisos) : vistaCerrada(permisos));
        stack_->setCurrentIndex(2);
    }
}

void CajaScreen::mostrarContenido(QWidget *content) {
    // The page's controls may be inside a call of their own (a click): the old content goes
    // later.
    if (QWidget *old = scroll_->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    auto *outer = new QWidget;
    outer->setObjectName(QStringLiteral("contenidoCaja"));
    auto *row = new QHBoxLayout(outer);
    row->setContentsMargins(24, 24, 24, 24);
    row->addStretch(1);
    content->setMaximumWidth(kColumnWidth);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(content, 100);
    row->addStretch(1);
    scroll_->setWidget(outer);
}

QWidget *CajaScreen::vistaAbierta(const CajaModel &caja, const Permisos &permisos) {
    auto *column = new QWidget;
    auto *v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(16);
    if (caja.pendienteSync) v->addWidget(avisoPendiente());
    v->addWidget(new CajaResumenCard(caja));
    if (permisos.actualizar) {
        auto *mover = botonCaja(QStringLiteral("Registrar movimiento"), QStringLiteral("registrarMovimiento"),
                                QStringLiteral("outlined"), QStringLiteral("swap_vert"), palette::primary, !busy_);
        connect(mover, &QPushButton::clicked, this, [this] { registrarMovimiento(); });
        auto *cerrar = botonCaja(QStringLiteral("Cerrar caja"), QStringLiteral("cerrarCaja"), QStringLiteral("filled"),
                                 QStringLiteral("lock"), Qt::white, !busy_);
        connect(cerrar, &QPushButton::clicked, this, [this, caja] { cerrarCaja(caja); });
        v->addWidget(mover);
        v->addWidget(cerrar);
    }
    v->addStretch(1);
    return column;
}

QWidget *CajaScreen::vistaCerrada(const Permisos &permisos) {
    auto *column = new QWidget;
    auto *v = new QVBoxLayout(column);
    v->setContentsMargins(0, 40, 0, 0);
    v->setSpacing(16);
    auto *icon = new QLabel;
    icon->setObjectName(QStringLiteral("iconoSinCaja"));
    icon->setPixmap(material_icons::icon(QStringLiteral("point_of_sale"), palette::muted).pixmap(80, 80));
    icon->setAlignment(Qt::AlignCenter);
    v->addWidget(icon);
    auto *text = caja_vistas::textoCentrado(QStringLiteral("No hay una caja abierta."), QStringLiteral("sinCaja"));
    text->setStyleSheet(QStringLiteral("font-size: 16px;"));
    v->addWidget(text);
    if (permisos.abrir) {
        auto *abrir = botonCaja(QStringLiteral("Abrir caja"), QStringLiteral("abrirCaja"), QStringLiteral("filled"),
                                QString(), Qt::white, !busy_);
        connect(abrir, &QPushButton::clicked, this, [this] { abrirCaja(); });
        auto *centro = new QHBoxLayout;
        centro->addStretch(1);
        centro->addWidget(abrir);
        centro->addStretch(1);
        abrir->setMinimumWidth(200);
        v->addLayout(centro);
    }
    v->addStretch(1);
    return column;
}

void CajaScreen::abrirCaja() {
    if (busy_) return;
    auto alive = async::guard(this);
    AbrirCajaDialog::abrir(this, [alive](std::optional<AperturaCaja> apertura) {
        if (alive && apertura) alive->ejecutar(alive->abrirConMonto(apertura->montoInicial));
    });
}

void CajaScreen::registrarMovimiento() {
    if (busy_) return;
    auto alive = async::guard(this);
    MovimientoDialog::abrir(this, [alive](std::optional<MovimientoCaja> movimiento) {
        if (alive && movimiento) alive->ejecutar(alive->moverConMonto(movimiento->monto, movimiento->nota, movimiento->tipo));
    });
}

void CajaScreen::cerrarCaja(const CajaModel &caja) {
    if (busy_) return;
    auto alive = async::guard(this);
    CerrarCajaDialog::abrir(this, caja.resumen, [alive](std::optional<qint64> contado) {
        if (alive && contado) alive->ejecutar(alive->cerrarConMonto(*contado));
    });
}

void CajaScreen::ejecutar(async::Task<void> accion) {
    setBusy(true);
    auto alive = async::guard(this);
    async::whenDone(std::move(accion), [alive](std::exception_ptr error) {
        if (!alive) return;
        if (error) alive->mostrarError(error);
        alive->setBusy(false);
    });
}

async::Task<void> CajaScreen::abrirConMonto(qint64 montoInicial) {
    auto controller = consumer_->read(caja_controller::cajaControllerProvider.notifier());
    co_await controller->abrir(montoInicial);
}

async::Task<void> CajaScreen::moverConMonto(qint64 monto, QString nota, QString tipo) {
    auto controller = consumer_->read(caja_controller::cajaControllerProvider.notifier());
    co_await controller->registrarMovimiento(monto, nota, tipo);
}

async::Task<void> CajaScreen::cerrarConMonto(qint64 montoFinalDeclarado) {
    auto alive = async::guard(this);
    auto controller = consumer_->read(caja_controller::cajaControllerProvider.notifier());
    const CajaModel cerrada = co_await controller->cerrar(montoFinalDeclarado);
    if (!alive) co_return;
    ResultadoCierreDialog::mostrar(this, cerrada);
}

async::Task<void> CajaScreen::refrescar() {
    auto controller = consumer_->read(caja_controller::cajaControllerProvider.notifier());
    co_await controller->refresh();
}

void CajaScreen::mostrarError(std::exception_ptr error) {
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        text = ValidationErrors::fromRequestError(e).message();
    } catch (...) {
        text = async::describe(error);
    }
    snack_bar::show(this, text);
}

void CajaScreen::setBusy(bool busy) {
    if (busy_ == busy) return;
    busy_ = busy;
    consumer_->scheduleRender();
}
