/*
 * Shows one member's record, loaded by id, under a bar with refresh, history and edit buttons.
 * render() watches the session and the member: the first decides which buttons are visible, the
 * second goes to the page widget, which answers with the member once there is one to show. The
 * memberships inside the record come from a provider of their own, so the refresh names both kinds
 * of data.
 */
#include "screens/socios/socio_detail_screen.h"

#include "core/widgets/refresh_action.h"
#include "controllers/relectura_de_pagina.h"
#include "controllers/auth_controller.h"
#include "core/navigation/app_scaffold.h"
#include "core/navigation/navigator.h"
#include "core/state/state.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/pagina_con_estados.h"
#include "models/permission_keys.h"
#include "providers/socios_providers.h"
#include "screens/login/session_guard.h"
#include "screens/socios/socio_ficha.h"
#include "screens/socios/socio_form_screen.h"
#include "screens/socios/socio_historial_screen.h"

#include <QVBoxLayout>

SocioDetailScreen::SocioDetailScreen(QString socioId, QWidget *parent) : QWidget(parent), socioId_(std::move(socioId)) {
    // Created first because the refresh action and the session guard use it, but not rendered
    // until the widgets that render() touches exist.
    consumer_ = new state::Consumer(this, [this] { render(); });
    pagina_ = new PaginaConEstados(
        {.error = [](std::exception_ptr) { return QStringLiteral("No pudimos cargar la ficha."); },
         .anchoMaximo = 720,
         .margenes = QMargins(16, 16, 16, 24)});

    historial_ = new IconButton(QStringLiteral("history"), Qt::white, QStringLiteral("Registro de cambios"));
    historial_->setObjectName(QStringLiteral("historial"));
    connect(historial_, &QAbstractButton::clicked, this, [this] {
        if (Navigator *n = Navigator::of(this)) n->push(new SocioHistorialScreen(socioId_));
    });
    editar_ = new IconButton(QStringLiteral("edit"), Qt::white, QStringLiteral("Editar"));
    editar_->setObjectName(QStringLiteral("editar"));
    connect(editar_, &QAbstractButton::clicked, this, [this] { editar(); });

    using mapa_de_escrituras::Dato;
    // Static, so the refresh lambda can use it without capturing it and it outlives each screen.
    // It holds nothing particular to a member; the id travels separately as `cliente`.
    static const std::vector<Dato> datos{Dato::socio, Dato::membresiasDeSocio};
    auto *refrescar = new RefreshAction(this, [this] {
        return relectura_de_pagina::refrescar(consumer_, datos, {.cliente = socioId_},
                                              socios_providers::socioDetailProvider(socioId_));
    });
    auto *scaffold = new AppScaffold(QStringLiteral("Ficha del socio"), pagina_, {.actions = {refrescar, historial_, editar_}});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold);

    // Comes before the first render, and so before this screen starts watching the member.
    relectura_de_pagina::alAbrir(datos, {.cliente = socioId_});
    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

void SocioDetailScreen::editar() {
    // A plain read, since a click needs the current value and no subscription. Without a loaded
    // member there is nothing to edit; otherwise the form receives its own copy.
    const auto estado = consumer_->read(socios_providers::socioDetailProvider(socioId_));
    const auto *socio = estado.valueOrNull();
    if (!socio) return;
    if (Navigator *n = Navigator::of(this)) n->push(new SocioFormScreen(*socio));
}

void SocioDetailScreen::render() {
    const auto auth = consumer_->watch(auth_controller::authControllerProvider);
    const auto *user = auth.valueOrNull();
    const bool admin = user && *user && (*user)->hasRole();
    const bool modifica = user && *user && (*user)->hasPermission(permission_keys::modificarSocios);
    historial_->setVisible(admin);

    const auto estado = consumer_->watch(socios_providers::socioDetailProvider(socioId_));
    // The permission alone is not enough: the form is filled from the loaded member, so the button
    // waits for a value.
    editar_->setVisible(modifica && estado.hasValue());
    const SocioModel *socio = pagina_->mostrar(estado);
    if (!socio) return;
    auto *ficha = dynamic_cast<SocioFicha *>(pagina_->contenido());
    // The record is rebuilt only when the member differs. An equal reload keeps the widget, and
    // with it the memberships block and any change running there. The cast gives null when the
    // page has no content yet, which also leads to building it.
    if (!ficha || !(ficha->socio() == *socio)) pagina_->mostrarContenido(new SocioFicha(*socio));
}
