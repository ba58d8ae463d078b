/*
 * Lists the terminals from a shared provider, one DispositivoTile per device. The constructor
 * builds the page and then a Consumer whose callback is render; render passes the provider's state
 * to the list widget and fills in rows when there is data. The refresh action reloads the same
 * provider, so its result arrives by the same path.
 */
#include "screens/dispositivos/dispositivos_list_screen.h"

#include "core/navigation/app_scaffold.h"
#include "core/state/releer.h"
#include "core/state/state.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/refresh_action.h"
#include "providers/dispositivos_providers.h"
#include "screens/dispositivos/dispositivo_tile.h"
#include "screens/login/session_guard.h"

#include <QVBoxLayout>

DispositivosListScreen::DispositivosListScreen(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dispositivosListScreen"));
    lista_ = new PaginaConEstados({.vacio = QStringLiteral("Ningún dispositivo abrió caja todavía")});
    // The handler reads consumer_ when it runs, not here, so it may be written before the
    // constructor assigns that member.
    auto *refresh = new RefreshAction(this, [this] {
        return state::releer(consumer_, dispositivos_providers::dispositivosListProvider);
    });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(QStringLiteral("Dispositivos"), lista_, {.actions = {refresh}}));

    // Created after lista_, because renderNow calls render at once and render uses the list.
    consumer_ = new state::Consumer(this, [this] { render(); });
    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

void DispositivosListScreen::render() {
    const auto estado = consumer_->watch(dispositivos_providers::dispositivosListProvider);
    // A null result means there is no data to turn into rows. Rows are keyed by device id, and
    // each tile gets this screen as the page for its dialogs and messages.
    if (const auto *dispositivos = lista_->mostrar(estado))
        lista_->mostrarFilas(*dispositivos, [](const DispositivoModel &d) { return d.id; },
                             [this](const DispositivoModel &d) { return new DispositivoTile(d, this); });
}

