/*
 * Shows the members list and keeps it in step with two watched providers: the session, which
 * decides whether the editing controls are visible, and the list itself. Search text takes a
 * detour: typing starts a short wait, after which the text is written to the search provider, and
 * render() never reads the field. Widgets are created first and the first render comes last, since
 * render() uses lista_, planilla_ and nuevo_ without checking them. Opening a member or the
 * new-member form goes through the Navigator found from this widget.
 */
#include "screens/socios/socios_list_screen.h"

#include "controllers/relectura_de_pagina.h"
#include "controllers/auth_controller.h"
#include "core/async/timers.h"
#include "core/navigation/app_scaffold.h"
#include "core/navigation/navigator.h"
#include "core/state/releer.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/refresh_action.h"
#include "models/permission_keys.h"
#include "providers/socios_providers.h"
#include "screens/login/session_guard.h"
#include "screens/socios/socio_detail_screen.h"
#include "screens/socios/socio_form_screen.h"
#include "screens/socios/socio_tile.h"
#include "screens/socios/socios_planilla.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

using namespace std::chrono_literals;

SociosListScreen::SociosListScreen(QWidget *parent) : QWidget(parent) {
    consumer_ = new state::Consumer(this, [this] { render(); });
    relectura_de_pagina::alAbrir({mapa_de_escrituras::Dato::socios}, {});

    auto *cuerpo = new QWidget;
    auto *columna = new QVBoxLayout(cuerpo);
    columna->setContentsMargins(16, 16, 16, 0);
    columna->setSpacing(8);
    auto *lupa = new PlainLabel;
    lupa->setPixmap(material_icons::icon(QStringLiteral("search"), palette::muted).pixmap(22, 22));
    buscar_ = new AppTextField({.label = QStringLiteral("Buscar por nombre o DNI..."), .suffix = lupa});
    buscar_->setObjectName(QStringLiteral("buscar"));
    connect(buscar_, &AppTextField::textChanged, this, [this](const QString &texto) { buscarLuego(texto); });
    columna->addWidget(buscar_);
    lista_ = new PaginaConEstados(
        {.vacio = QStringLiteral("No hay socios para mostrar."),
         .error = [](std::exception_ptr) { return QStringLiteral("No pudimos cargar los socios."); }});
    columna->addWidget(lista_, 1);

    auto *refresh = new RefreshAction(this, [this] {
        return state::releer(consumer_, socios_providers::sociosListProvider);
    });
    refresh->setObjectName(QStringLiteral("actualizar"));
    planilla_ = new IconButton(QStringLiteral("import_export"), Qt::white, QStringLiteral("Importar y exportar"));
    planilla_->setObjectName(QStringLiteral("planilla"));
    menu_ = new QMenu(this);
    // Each entry takes a plain function that receives this screen, which is the shape of the
    // socios_planilla functions passed below.
    const auto entrada = [this](const QString &texto, const QString &nombre, void (*accion)(QWidget *)) {
        QAction *a = menu_->addAction(texto);
        a->setObjectName(nombre);
        connect(a, &QAction::triggered, this, [this, accion] { accion(this); });
    };
    entrada(QStringLiteral("Importar desde Excel"), QStringLiteral("importar"), socios_planilla::importar);
    entrada(QStringLiteral("Descargar planilla de ejemplo"), QStringLiteral("plantilla"),
            socios_planilla::descargarPlanilla);
    entrada(QStringLiteral("Exportar socios"), QStringLiteral("exportar"), socios_planilla::exportar);
    connect(planilla_, &QAbstractButton::clicked, this, [this] {
        // Lines up the menu's right edge with the button's and opens it just below. For a button
        // 40 wide and a menu 200 wide, x is 40 - 200 = -160 from the button's left edge.
        // sizeHint() is used because a menu not yet shown has no final width.
        menu_->popup(planilla_->mapToGlobal(QPoint(planilla_->width() - menu_->sizeHint().width(), planilla_->height())));
    });

    auto *nuevo = new FloatingActionButton(QStringLiteral("person_add"), QStringLiteral("Nuevo socio"));
    nuevo->setObjectName(QStringLiteral("nuevoSocio"));
    nuevo->setToolTip(QStringLiteral("Nuevo socio"));
    connect(nuevo, &QAbstractButton::clicked, this, [this] {
        if (Navigator *n = Navigator::of(this)) n->push(new SocioFormScreen(std::nullopt));
    });
    nuevo_ = nuevo;

    auto *scaffold = new AppScaffold(QStringLiteral("Socios"), cuerpo,
                                     {.section = AppSection::clientes,
                                      .actions = {planilla_, refresh},
                                      .floatingActionButton = nuevo});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold);

    // Must follow the creation of the list, the menu button and the new-member button, all of
    // which render() touches.
    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

// Defined here because the header only forward-declares TimerHandle, and unique_ptr needs the
// complete type to delete it.
SociosListScreen::~SociosListScreen() = default;

void SociosListScreen::buscarLuego(const QString &texto) {
    // Storing the new handle replaces the one from the previous keystroke. Typing "a" and then
    // "an" 100 ms later therefore searches once, for "an", 300 ms after the second key. The text
    // is captured by value since the reference does not last until the timer fires.
    espera_ = async::singleShot(300ms, [this, texto] {
        consumer_->read(socios_providers::socioBusquedaProvider.notifier())->set(texto);
    });
}

void SociosListScreen::abrirSocio(const QString &id) {
    if (Navigator *n = Navigator::of(this)) n->push(new SocioDetailScreen(id));
}

void SociosListScreen::render() {
    const auto auth = consumer_->watch(auth_controller::authControllerProvider);
    const auto *user = auth.valueOrNull();
    // There are two levels to test: the session state may hold no value yet, and a value may hold
    // no user. In either case the result is false and the editing controls stay hidden.
    const bool modifica = user && *user && (*user)->hasPermission(permission_keys::modificarSocios);
    planilla_->setVisible(modifica);
    nuevo_->setVisible(modifica);

    const auto estado = consumer_->watch(socios_providers::sociosListProvider);
    // Watching happens on every render, before the page is tested, so the screen keeps following
    // the list even while there are no rows to draw. Rows are keyed by member id, which ties a row
    // to its member and not to its position.
    if (const auto *pagina = lista_->mostrar(estado))
        lista_->mostrarFilas(pagina->data, [](const SocioModel &s) { return s.id; },
                             [this](const SocioModel &s) {
                                 // The tap callback outlives this call, so it carries its own copy
                                 // of the id instead of a reference to the model.
                                 const QString id = s.id;
                                 return new SocioTile(s, [this, id] { abrirSocio(id); });
                             });
}
