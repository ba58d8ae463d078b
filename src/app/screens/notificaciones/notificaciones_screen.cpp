/*
 * Shows the notices as cards, or a panel saying that there are none or that they could not be
 * read, always above a button to the missing-stock report. render follows the provider and
 * rebuilds the content only when the notices differ from those last shown. Cards and report button
 * both go through abrir, which asks paginaPara for a page the signed-in user may see and pushes
 * it.
 */
#include "screens/notificaciones/notificaciones_screen.h"

#include "controllers/auth_controller.h"
#include "core/navigation/app_section.h"
#include "core/navigation/navigator.h"
#include "core/navigation/simple_page.h"
#include "core/state/releer.h"
#include "core/theme/palette.h"
#include "core/widgets/boton_ocupado.h"
#include "core/widgets/botones.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/panel_de_estado.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/refresh_action.h"
#include "providers/notificaciones_providers.h"
#include "screens/notificaciones/aviso_notificacion.h"
#include "screens/notificaciones/stock_faltante_screen.h"
#include "screens/ventas/point_cobros_screen.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace {

using notificaciones_providers::notificacionesProvider;

// "Todo en orden": a green check, the title and why nothing is listed.
QWidget *todoEnOrden() {
    QWidget *panel = panel_de_estado::crear({.icono = QStringLiteral("check_circle"),
                                             .color = palette::statusGreen,
                                             .tamano = 56,
                                             .titulo = QStringLiteral("Todo en orden"),
                                             .texto = QStringLiteral("No hay productos en el stock mínimo ni cobros pendientes.")});
    panel->setObjectName(QStringLiteral("todoEnOrden"));
    return panel;
}

// The list could not be read: nothing is known, so neither "in order" nor a count.
QWidget *sinLeer(std::function<async::Task<void>()> leerDeNuevo) {
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("avisosSinLeer"));
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(panel_de_estado::crear({.icono = QStringLiteral("cloud_off"),
                                         .color = palette::muted,
                                         .tamano = 56,
                                         .titulo = QStringLiteral("No se pudieron leer los avisos"),
                                         .margenes = QMargins(16, 48, 16, 12)}));
    auto *reintentar = botones::nuevo(QStringLiteral("Reintentar"), QStringLiteral("reintentar"),
                                      botones::Variante::delineado, QStringLiteral("refresh"));
    reintentar->setMinimumHeight(44);
    // The button is also the connection's context, so the handler and the read function it holds
    // go away with the button.
    QObject::connect(reintentar, &QPushButton::clicked, reintentar, [reintentar, leerDeNuevo = std::move(leerDeNuevo)] {
        // Passing the function rather than its task lets the helper start the read itself and tie
        // the button's busy state to it.
        boton_ocupado::mientras(reintentar, leerDeNuevo);
    });
    v->addWidget(reintentar, 0, Qt::AlignHCenter);
    v->addSpacing(24);
    return panel;
}

} // namespace

NotificacionesScreen::NotificacionesScreen(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("notificacionesScreen"));
    consumer_ = new state::Consumer(this, [this] { render(); });
    pagina_ = new PaginaConEstados({.anchoMaximo = 820, .margenes = QMargins(16, 16, 16, 16)});
    pagina_->setObjectName(QStringLiteral("pagina"));

    auto *page = new SimplePage(QStringLiteral("Notificaciones"), pagina_);
    page->addAction(new RefreshAction(this, [this] { return state::releer(consumer_, notificacionesProvider); }, nullptr,
                                      palette::ink));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    // Comes last because render uses pagina_.
    consumer_->renderNow();
}

// Returns a new page without a parent, which the caller has to take over, or null when the kind is
// unknown or its section isn't visible to this user.
QWidget *NotificacionesScreen::paginaPara(const QString &tipo, const std::optional<UserModel> &usuario) {
    std::optional<AppSection> seccion;
    if (tipo == QLatin1String("stock")) seccion = AppSection::articulos;
    if (tipo == QLatin1String("point")) seccion = AppSection::ventas;
    if (tipo == QLatin1String("presupuesto")) seccion = AppSection::presupuestos;
    if (!seccion) return nullptr;
    // The sections are built for this user, so visibility follows the same records as the rest of
    // the application's sections.
    for (const AppSectionRecord &r : app_section::buildAppSections(usuario)) {
        if (r.section != *seccion) continue;
        if (!r.visible) return nullptr;
        // Stock and point notices open a narrower page than their section's own. "presupuesto" is
        // the one kind left for the builder below.
        if (*seccion == AppSection::articulos) return new StockFaltanteScreen;
        if (*seccion == AppSection::ventas) return new PointCobrosScreen;
        return r.builder();
    }
    return nullptr;
}

void NotificacionesScreen::render() {
    const auto estado = consumer_->watch(notificacionesProvider);
    const NotificacionesModel *notificaciones = pagina_->mostrar(estado);
    if (!notificaciones) {
        // Forgetting the shown notices makes the next good state build its content again, even if
        // it brings the same list as before.
        mostradas_.reset();
        return;
    }
    // A re-read that brings equal notices leaves the existing widgets in place. The check on
    // contenido matters too: equal notices with nothing on display still have to be built.
    if (mostradas_ == *notificaciones && pagina_->contenido()) return;
    mostradas_ = *notificaciones;
    pagina_->mostrarContenido(contenidoPara(*notificaciones));
}

// Builds a fresh widget tree on each call and hands it to the caller, which gives it to pagina_.
QWidget *NotificacionesScreen::contenidoPara(const NotificacionesModel &notificaciones) {
    auto *contenido = new QWidget;
    auto *columna = new QVBoxLayout(contenido);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    // Tested before the empty list, because a failed read may also have no entries and must not be
    // shown as all in order.
    if (notificaciones.lecturaFallida) {
        columna->addWidget(sinLeer([this] { return state::releer(consumer_, notificacionesProvider); }));
    } else if (notificaciones.data.empty()) {
        columna->addWidget(todoEnOrden());
    } else {
        auto *avisos = new QWidget;
        avisos->setObjectName(QStringLiteral("avisos"));
        auto *lista = new QVBoxLayout(avisos);
        lista->setContentsMargins(0, 0, 0, 0);
        lista->setSpacing(12);
        // The kind is copied into the lambda, since the click can come long after the notices
        // passed in are gone.
        for (const NotificacionModel &aviso : notificaciones.data)
            lista->addWidget(new AvisoNotificacion(aviso, [this, tipo = aviso.tipo] { abrir(tipo); }));
        columna->addWidget(avisos);
        columna->addSpacing(12); // the last card's own 12 below it
    }
    columna->addSpacing(16);
    auto *faltantes = new QPushButton(QStringLiteral("Ver informe de stock faltante"));
    faltantes->setObjectName(QStringLiteral("verFaltantes"));
    faltantes->setProperty("variant", QStringLiteral("outlined"));
    faltantes->setIcon(material_icons::icon(QStringLiteral("inventory_2"), palette::primary));
    faltantes->setIconSize(QSize(20, 20));
    faltantes->setMinimumHeight(44);
    faltantes->setCursor(Qt::PointingHandCursor);
    // Takes the same way as a click on a stock notice, so the same visibility check applies and a
    // user without that section stays on this page.
    connect(faltantes, &QPushButton::clicked, this, [this] { abrir(QStringLiteral("stock")); });
    columna->addWidget(faltantes);
    columna->addStretch(1);
    return contenido;
}

void NotificacionesScreen::abrir(const QString &tipo) {
    Navigator *navigator = Navigator::of(this);
    if (!navigator) return;
    // auth is kept in a local variable because usuario points into it and is used further down.
    const auto auth = consumer_->read(auth_controller::authControllerProvider);
    const std::optional<UserModel> *usuario = auth.valueOrNull();
    // Two kinds of absence end up alike here: a state with no value, and a value that holds no
    // user, both reach paginaPara as nullopt. A null page means nothing is pushed and the click
    // has no effect.
    if (QWidget *pagina = paginaPara(tipo, usuario ? *usuario : std::nullopt)) navigator->push(pagina);
}

