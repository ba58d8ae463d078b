/*
 * Shows the first page of credit notes inside the application's scaffold. The consumer calls
 * render whenever the list's provider changes, and render hands the state to PaginaConEstados,
 * which gives back a page only when there are rows to fill. The refresh action reads the same
 * provider again.
 */
#include "screens/notas_credito/notas_credito_list_screen.h"

#include "controllers/relectura_de_pagina.h"
#include "controllers/notas_credito_controller.h"
#include "core/navigation/app_scaffold.h"
#include "core/state/releer.h"
#include "core/state/state.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/refresh_action.h"
#include "screens/login/session_guard.h"
#include "screens/notas_credito/nota_credito_list_item.h"

#include <QVBoxLayout>

NotasCreditoListScreen::NotasCreditoListScreen(QWidget *parent) : QWidget(parent) {
    lista_ = new PaginaConEstados({.vacio = QStringLiteral("Todavía no hay notas de crédito"), .anchoMaximo = 900});
    // The action is made before consumer_ is set; that works because the lambda reads the member
    // only when it runs.
    auto *refresh = new RefreshAction(this, [this] {
        return state::releer(consumer_, notas_credito_controller::notasCreditoListProvider);
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(QStringLiteral("Notas de crédito"), lista_,
                                      {.section = AppSection::notasCredito, .actions = {refresh}}));

    consumer_ = new state::Consumer(this, [this] { render(); });
    // Comes before renderNow, so the request to re-read credit notes is made before this page
    // first watches the list.
    relectura_de_pagina::alAbrir({mapa_de_escrituras::Dato::notasDeCredito}, {});
    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

void NotasCreditoListScreen::render() {
    const auto estado = consumer_->watch(notas_credito_controller::notasCreditoListProvider);
    // A null result means there is no page of data to lay out, so the rows are left alone. The
    // first function gives each row's identity by note id, the second builds its widget.
    if (const auto *pagina = lista_->mostrar(estado))
        lista_->mostrarFilas(pagina->data, [](const NotaCreditoModel &n) { return n.id; },
                             [](const NotaCreditoModel &n) { return new NotaCreditoListItem(n); });
}

