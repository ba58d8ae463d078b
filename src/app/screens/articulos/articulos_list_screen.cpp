/*
 * Builds its widgets once in the constructor and leaves later changes to render(), which brings
 * them in line with the providers it watches. Typing writes the search into the filters provider,
 * and the resulting list reaches the page through articulosListProvider. render() hands that state
 * to pagina_ first and adds rows only when it gives back an answer. Menu choices pass through
 * alElegirDelMenu() to ejecutar(), which holds ocupada_ for as long as the task runs.
 */
#include "screens/articulos/articulos_list_screen.h"

#include "controllers/relectura_de_pagina.h"
#include "controllers/articulos_controller.h"
#include "controllers/auth_controller.h"
#include "core/navigation/app_scaffold.h"
#include "core/navigation/navigator.h"
#include "core/state/releer.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/refresh_action.h"
#include "core/widgets/boton_ocupado.h"
#include "screens/articulos/articulo_detail_screen.h"
#include "screens/articulos/articulo_form_screen.h"
#include "screens/articulos/articulo_list_item.h"
#include "screens/articulos/articulos_permiso.h"
#include "screens/login/session_guard.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>

namespace ac = articulos_controller;

ArticulosListScreen::ArticulosListScreen(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("articulosListScreen"));
    // Created before the widgets because the search box reads its starting text through it, and
    // the retry, refresh and menu callbacks use it later.
    consumer_ = new state::Consumer(this, [this] { render(); });
    relectura_de_pagina::alAbrir({mapa_de_escrituras::Dato::articulos}, {});

    buscar_ = new QLineEdit;
    buscar_->setObjectName(QStringLiteral("buscar"));
    buscar_->setPlaceholderText(QStringLiteral("Buscar por descripción o código..."));
    buscar_->setMinimumHeight(44);
    buscar_->addAction(material_icons::icon(QStringLiteral("search"), palette::muted), QLineEdit::LeadingPosition);
    // The search text outlives the page: a new visit shows it again.
    buscar_->setText(consumer_->read(ac::articuloFiltersProvider).search.value_or(QString()));
    // Connected after the stored text is put in, so restoring the search does not write the
    // filters again. Each change stores a copy of the current filters made with the new text.
    connect(buscar_, &QLineEdit::textChanged, this, [this](const QString &texto) {
        auto filtros = consumer_->read(ac::articuloFiltersProvider.notifier());
        filtros->set(filtros->state().copyWith(texto));
    });

    pagina_ = new PaginaConEstados({.vacio = QStringLiteral("No se encontraron artículos"),
                                    .reintentar = [this] { consumer_->invalidate(ac::articulosListProvider); }});
    pagina_->setObjectName(QStringLiteral("pagina"));

    auto *cuerpo = new QWidget;
    auto *columna = new QVBoxLayout(cuerpo);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    auto *caja = new QVBoxLayout;
    caja->setContentsMargins(16, 16, 16, 8);
    caja->addWidget(buscar_);
    columna->addLayout(caja);
    columna->addWidget(pagina_, 1);

    auto *refresh = new RefreshAction(this, [this] { return state::releer(consumer_, ac::articulosListProvider); });
    menuBoton_ = new IconButton(QStringLiteral("more_vert"), Qt::white, QStringLiteral("Más opciones"));
    menuBoton_->setObjectName(QStringLiteral("menu"));
    menu_ = new QMenu(this);
    // Each action carries its key twice: as data on the QAction, and captured by the handler that
    // passes it to alElegirDelMenu(). The keys must match the strings compared there; an unknown
    // one does nothing.
    const auto opcion = [this](const QString &texto, const QString &valor) {
        QAction *a = menu_->addAction(texto);
        a->setData(valor);
        connect(a, &QAction::triggered, this, [this, valor] { alElegirDelMenu(valor); });
    };
    opcion(QStringLiteral("Actualizar precios masivo"), QStringLiteral("precios"));
    opcion(QStringLiteral("Exportar a CSV"), QStringLiteral("exportar"));
    opcion(QStringLiteral("Importar desde CSV"), QStringLiteral("importar"));
    connect(menuBoton_, &QAbstractButton::clicked, this,
            [this] { menu_->popup(menuBoton_->mapToGlobal(QPoint(0, menuBoton_->height()))); });

    nuevo_ = new FloatingActionButton(QStringLiteral("add"), QStringLiteral("Nuevo artículo"));
    nuevo_->setObjectName(QStringLiteral("nuevo"));
    connect(nuevo_, &QAbstractButton::clicked, this, [this] {
        if (Navigator *n = Navigator::of(this)) n->push(new ArticuloFormScreen);
    });

    scaffold_ = new AppScaffold(QStringLiteral("Artículos"), cuerpo,
                                {.section = AppSection::articulos,
                                 .actions = {refresh, menuBoton_},
                                 .floatingActionButton = nuevo_});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);

    // Comes after every widget is built, since render() uses menuBoton_, nuevo_ and pagina_
    // without null checks.
    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

void ArticulosListScreen::render() {
    // Watched rather than read, so that signing in or out or a changed permission shows or hides
    // the menu and the add button while the page is open.
    const bool puede = articulos_permiso::puedeModificar(consumer_->watch(auth_controller::authControllerProvider));
    menuBoton_->setVisible(puede);
    boton_ocupado::poner(menuBoton_, ocupada_);
    nuevo_->setVisible(puede);

    // The shared pointer built below points at the answer's data but shares ownership of the whole
    // answer, so the rows' source stays alive even after the provider moves on to a newer one.
    const auto estado = consumer_->watch(ac::articulosListProvider);
    // Without a connection the page can hold the whole local catalogue: its rows share the
    // answer's list rather than copy it.
    if (const auto *resultado = pagina_->mostrar(estado))
        pagina_->mostrarFilas(
            std::shared_ptr<const std::vector<ArticuloModel>>(estado.sharedValue(), &resultado->data),
            [](const ArticuloModel &a) { return a.id; },
            [this](const ArticuloModel &a) {
                // The id is copied into the click handler, which runs long after the article
                // reference passed here has served its purpose.
                return new ArticuloListItem(a, [this, id = a.id] { abrirDetalle(id); });
            });
}

void ArticulosListScreen::abrirDetalle(const QString &id) {
    if (Navigator *n = Navigator::of(this)) n->push(new ArticuloDetailScreen(id));
}

void ArticulosListScreen::alElegirDelMenu(const QString &valor) {
    // Checked again at the moment of choosing: a menu already open can outlast a change of user or
    // permission, and hiding its button does not close it.
    if (ocupada_ || !articulos_permiso::puedeModificar(consumer_->read(auth_controller::authControllerProvider))) return;
    if (valor == QLatin1String("precios"))
        actualizarPreciosMasivo();
    else if (valor == QLatin1String("exportar"))
        ejecutar(exportar());
    else if (valor == QLatin1String("importar"))
        ejecutar(importar());
}

// Marks the page busy first and clears the mark when the task ends, whether it succeeded or
// failed. The page may be closed meanwhile, so the completion goes through a guard and does
// nothing once the page is gone.
void ArticulosListScreen::ejecutar(async::Task<void> accion) {
    setOcupada(true);
    auto alive = async::guard(this);
    async::whenDone(std::move(accion), [alive](std::exception_ptr) {
        if (alive) alive->setOcupada(false);
    });
}

void ArticulosListScreen::setOcupada(bool ocupada) {
    ocupada_ = ocupada;
    // The menu button is not touched here; render() applies ocupada_ to it, which keeps its look
    // decided in one place.
    consumer_->scheduleRender();
}
