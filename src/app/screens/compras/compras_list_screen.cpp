/*
 * Lists the purchases and leads to the detail of one or to the form for a new one. The constructor
 * builds the page, the button and the consumer, then starts the first render by hand. render()
 * watches the permission and the list, and each row opens its purchase by id through the
 * Navigator.
 */
#include "screens/compras/compras_list_screen.h"

#include "controllers/relectura_de_pagina.h"
#include "controllers/compras_controller.h"
#include "controllers/permiso_actual.h"
#include "core/navigation/app_scaffold.h"
#include "core/navigation/navigator.h"
#include "core/state/releer.h"
#include "core/state/state.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/refresh_action.h"
#include "models/permission_keys.h"
#include "screens/compras/compra_detail_screen.h"
#include "screens/compras/compra_form_screen.h"
#include "screens/compras/compra_list_item.h"
#include "screens/login/session_guard.h"

#include <QVBoxLayout>

ComprasListScreen::ComprasListScreen(QWidget *parent) : QWidget(parent) {
    lista_ = new PaginaConEstados({.vacio = QStringLiteral("Todavía no hay compras registradas"), .anchoMaximo = 900});
    // consumer_ is created further down; the lambda reads the member when the refresh runs, not
    // here.
    auto *refresh = new RefreshAction(this, [this] {
        return state::releer(consumer_, compras_controller::comprasListProvider);
    });
    auto *nueva = new FloatingActionButton(QStringLiteral("add"), QStringLiteral("Nueva compra"));
    nueva->setObjectName(QStringLiteral("nuevaCompra"));
    nueva->setToolTip(QStringLiteral("Nueva compra"));
    connect(nueva, &QAbstractButton::clicked, this, [this] {
        // Without a Navigator around the screen, the click does nothing.
        if (Navigator *n = Navigator::of(this)) n->push(new CompraFormScreen);
    });
    nueva_ = nueva;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(QStringLiteral("Compras"), lista_,
                                      {.section = AppSection::compras, .actions = {refresh}, .floatingActionButton = nueva}));

    consumer_ = new state::Consumer(this, [this] { render(); });
    relectura_de_pagina::alAbrir({mapa_de_escrituras::Dato::compras}, {});
    // Waits until consumer_ is assigned, since render() watches through it, and until lista_ and
    // nueva_ exist.
    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

void ComprasListScreen::render() {
    nueva_->setVisible(permiso_actual::tiene(consumer_, permission_keys::ingresarCompras));
    const auto estado = consumer_->watch(compras_controller::comprasListProvider);
    // With no page to draw, the rows are left alone. The first function gives a row's key and the
    // second its widget, whose tap action copies the id rather than hold on to the model.
    if (const auto *pagina = lista_->mostrar(estado))
        lista_->mostrarFilas(pagina->data, [](const CompraModel &c) { return c.id; }, [this](const CompraModel &c) {
            return new CompraListItem(c, [this, id = c.id] { abrir(id); });
        });
}

// Passes the id alone; the detail screen watches its own provider for the purchase.
void ComprasListScreen::abrir(const QString &id) {
    if (Navigator *n = Navigator::of(this)) n->push(new CompraDetailScreen(id));
}

