/*
 * Shows the delivery notes and leads to their detail or to a new one. The constructor builds the
 * page, then the consumer, whose callback is render(), and renders once straight away. From then
 * on render() alone decides what is visible, from the permission and the state of the list
 * provider. Both the rows and the add button open their screens through the Navigator found at the
 * moment of the click.
 */
#include "screens/remitos/remitos_list_screen.h"

#include "controllers/relectura_de_pagina.h"
#include "controllers/permiso_actual.h"
#include "controllers/remitos_controller.h"
#include "core/navigation/app_scaffold.h"
#include "core/navigation/navigator.h"
#include "core/state/releer.h"
#include "core/state/state.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/refresh_action.h"
#include "models/permission_keys.h"
#include "screens/login/session_guard.h"
#include "screens/remitos/remito_detail_screen.h"
#include "screens/remitos/remito_form_screen.h"
#include "screens/remitos/remito_list_item.h"

#include <QVBoxLayout>

RemitosListScreen::RemitosListScreen(QWidget *parent) : QWidget(parent) {
    lista_ = new PaginaConEstados({.vacio = QStringLiteral("Todavía no hay remitos"), .anchoMaximo = 900});
    auto *refresh = new RefreshAction(this, [this] {
        return state::releer(consumer_, remitos_controller::remitosListProvider);
    });
    auto *nuevo = new FloatingActionButton(QStringLiteral("add"), QStringLiteral("Nuevo remito"));
    nuevo->setObjectName(QStringLiteral("nuevoRemito"));
    nuevo->setToolTip(QStringLiteral("Nuevo remito"));
    connect(nuevo, &QAbstractButton::clicked, this, [this] {
        if (Navigator *n = Navigator::of(this)) n->push(new RemitoFormScreen);
    });
    nuevo_ = nuevo;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(QStringLiteral("Remitos"), lista_,
                                      {.section = AppSection::remitos, .actions = {refresh}, .floatingActionButton = nuevo}));
    // Created after the widgets because render() uses nuevo_ and lista_. The refresh action above
    // reads consumer_ only when it is triggered, so it may be set up earlier.
    consumer_ = new state::Consumer(this, [this] { render(); });
    relectura_de_pagina::alAbrir({mapa_de_escrituras::Dato::remitos}, {});
    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

void RemitosListScreen::render() {
    nuevo_->setVisible(permiso_actual::tiene(consumer_, permission_keys::ingresarVentas));
    const auto estado = consumer_->watch(remitos_controller::remitosListProvider);
    // mostrar() gives null when the state has no page to show as rows, and the rows are then left
    // alone.
    if (const auto *pagina = lista_->mostrar(estado))
        lista_->mostrarFilas(pagina->data, [](const RemitoModel &r) { return r.id; }, [this](const RemitoModel &r) {
            // The id is copied because the tap comes long after r, a reference into the page's
            // data, may have stopped being valid.
            return new RemitoListItem(r, [this, id = r.id] {
                if (Navigator *n = Navigator::of(this)) n->push(new RemitoDetailScreen(id));
            });
        });
}

