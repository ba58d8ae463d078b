/*
 * Lists the services and lets administrators open the form to add or edit one. The constructor
 * builds the widgets and then asks consumer_ to run render(), which watches both the session and
 * the services. The session decides whether the add button shows and whether rows can be tapped;
 * admin_ remembers the role the rows were last built for. The refresh action rereads the same
 * provider that render() watches.
 */
#include "screens/servicios/servicios_list_screen.h"

#include "controllers/relectura_de_pagina.h"
#include "controllers/auth_controller.h"
#include "core/formato/dinero.h"
#include "core/navigation/app_scaffold.h"
#include "core/navigation/navigator.h"
#include "core/state/releer.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/refresh_action.h"
#include "providers/servicios_providers.h"
#include "screens/login/session_guard.h"
#include "screens/servicios/servicio_form_screen.h"

#include <QVBoxLayout>

namespace {

ListTile *filaDeServicio(const ServicioModel &s, std::function<void()> alTocar) {
    auto *icono = new PlainLabel;
    icono->setPixmap(material_icons::icon(QStringLiteral("fitness_center"), palette::muted).pixmap(24, 24));
    auto *precio = new PlainLabel(dinero::texto(s.precio));
    precio->setObjectName(QStringLiteral("precio"));
    precio->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px;"));
    auto *fila = new ListTile(icono, s.activo ? s.nombre : s.nombre + QStringLiteral(" (inactivo)"),
                              s.duracionTexto() + QStringLiteral(" · ") + s.limiteTexto(), precio);
    fila->setOnTap(std::move(alTocar));
    return fila;
}

} // namespace

ServiciosListScreen::ServiciosListScreen(QWidget *parent) : QWidget(parent) {
    consumer_ = new state::Consumer(this, [this] { render(); });
    relectura_de_pagina::alAbrir({mapa_de_escrituras::Dato::servicios}, {});
    lista_ = new PaginaConEstados(
        {.vacio = QStringLiteral("Todavía no cargaste servicios. Por ejemplo: Pilates, Musculación."),
         .error = [](std::exception_ptr) { return QStringLiteral("No pudimos cargar los servicios."); },
         .margenes = QMargins(0, 8, 0, 8)});
    auto *refresh = new RefreshAction(this, [this] {
        return state::releer(consumer_, servicios_providers::serviciosTodosProvider);
    });
    refresh->setObjectName(QStringLiteral("actualizar"));
    auto *nuevo = new FloatingActionButton(QStringLiteral("add"), QStringLiteral("Nuevo servicio"));
    nuevo->setObjectName(QStringLiteral("nuevoServicio"));
    nuevo->setToolTip(QStringLiteral("Nuevo servicio"));
    connect(nuevo, &QAbstractButton::clicked, this, [this] {
        // Without a Navigator around this screen the click does nothing.
        if (Navigator *n = Navigator::of(this)) n->push(new ServicioFormScreen(std::nullopt));
    });
    nuevo_ = nuevo;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(QStringLiteral("Servicios"), lista_,
                                      {.section = AppSection::servicios, .actions = {refresh}, .floatingActionButton = nuevo}));
    // Has to come after lista_ and nuevo_ are set, because render() uses both.
    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

void ServiciosListScreen::render() {
    const auto auth = consumer_->watch(auth_controller::authControllerProvider);
    const auto *user = auth.valueOrNull();
    // True only when the session has a value, that value holds a user, and the user has the role.
    // While the session is loading or signed out the screen therefore behaves as for a
    // non-administrator.
    const bool admin = user && *user && (*user)->hasRole();
    nuevo_->setVisible(admin);
    if (admin != admin_) lista_->lista()->vaciar(); // rows are made again with or without their tap
    // Must be updated before mostrarFilas() below, whose row builder reads admin_ to decide on the
    // tap.
    admin_ = admin;

    const auto estado = consumer_->watch(servicios_providers::serviciosTodosProvider);
    // mostrar() gives a null pointer when the state has no list to show, and the rows are then
    // left alone. Otherwise each row is identified by its service's id.
    if (const auto *servicios = lista_->mostrar(estado))
        lista_->mostrarFilas(*servicios, [](const ServicioModel &s) { return s.id; }, [this](const ServicioModel &s) {
            std::function<void()> abrir;
            // For anyone else abrir stays an empty function. The tap keeps its own copy of the
            // service, so it does not depend on the list outliving this call.
            if (admin_)
                abrir = [this, s] {
                    if (Navigator *n = Navigator::of(this)) n->push(new ServicioFormScreen(s));
                };
            return filaDeServicio(s, abrir);
        });
}
