/*
 * Shows the customers waiting to be sent together with those of the service. render() watches both
 * providers, merges their values into rows and gives them to the page, and the consumer runs it
 * again through its callback. A tap on a service row goes to abrir(), while the refresh action and
 * the page's retry both end in refrescar().
 */
#include "screens/clientes/clientes_list_screen.h"

#include "controllers/clientes_controller.h"
#include "core/navigation/app_scaffold.h"
#include "core/navigation/navigator.h"
#include "core/state/state.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/refresh_action.h"
#include "screens/clientes/cliente_detail_screen.h"
#include "screens/clientes/cliente_list_item.h"
#include "screens/login/session_guard.h"

#include <QSet>
#include <QVBoxLayout>

namespace {

constexpr int kAnchoListaClientes = 900;

// One row of the list: a customer of the service, or one still waiting to be sent.
struct FilaDeCliente {
    ClienteModel cliente;
    bool pendiente = false;
    // Equality covers the flag too, so the same customer pending and not pending are two different
    // rows.
    bool operator==(const FilaDeCliente &) const = default;
};

// Pending customers come first, and an id found in both lists is kept once, as pending: pending
// {a, b} with service {b, c} gives a, b, c, where only c is not pending.
std::vector<FilaDeCliente> filasDeClientes(const std::vector<ClienteModel> &pendientes,
                                           const std::vector<ClienteModel> &delServicio) {
    std::vector<FilaDeCliente> filas;
    QSet<QString> ids;
    for (const ClienteModel &c : pendientes) {
        filas.push_back({c, true});
        ids.insert(c.id);
    }
    for (const ClienteModel &c : delServicio)
        if (!ids.contains(c.id)) filas.push_back({c, false});
    return filas;
}

} // namespace

ClientesListScreen::ClientesListScreen(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("clientesListScreen"));
    consumer_ = new state::Consumer(this, [this] { render(); });
    refresh_ = new RefreshAction(this, [this] { return refrescar(); });
    pagina_ = new PaginaConEstados({.vacio = QStringLiteral("Todavía no hay clientes."),
                                    .reintentar = [this] { refresh_->trigger(); },
                                    .anchoMaximo = kAnchoListaClientes,
                                    .margenes = QMargins(16, 8, 16, 16)});
    // Titled as its section: members and customers are one entity of the service.
    auto *scaffold = new AppScaffold(QStringLiteral("Socios"), pagina_,
                                     {.section = AppSection::clientes, .actions = {refresh_}});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold);
    // The first render comes after the page exists, because render() uses pagina_.
    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

// Both providers are watched before anything is decided, so a change in either one draws again.
// Pending customers without a value yet count as none and do not hold back the list; rows are set
// only when mostrar() returns a page.
void ClientesListScreen::render() {
    const auto lista = consumer_->watch(clientes_controller::clientesListProvider);
    const auto pendientes = consumer_->watch(clientes_controller::clientesPendientesProvider);
    const auto *porEnviar = pendientes.valueOrNull();
    if (const auto *pagina = pagina_->mostrar(lista))
        pagina_->mostrarFilas(
            filasDeClientes(porEnviar ? *porEnviar : std::vector<ClienteModel>{}, pagina->data),
            [](const FilaDeCliente &f) { return (f.pendiente ? QStringLiteral("pendiente:") : QString()) + f.cliente.id; },
            [this](const FilaDeCliente &f) {
                // A pending row keeps an empty action and so stays inert. The id is captured by
                // value because the tap happens long after f is gone.
                std::function<void()> tap;
                if (!f.pendiente) tap = [this, id = f.cliente.id] { abrir(id); };
                return new ClienteListItem(f.cliente, f.pendiente, std::move(tap));
            });
}

// Nothing is pushed unless this screen is on top, so a quick second tap cannot stack another
// detail.
void ClientesListScreen::abrir(const QString &id) {
    if (Navigator *n = Navigator::of(this); n && n->isTopmost(this)) n->push(new ClienteDetailScreen(id));
}

async::Task<void> ClientesListScreen::refrescar() {
    // Invalidating comes before reading the future, so that the wait is for the new request and
    // not for the old value.
    consumer_->invalidate(clientes_controller::clientesListProvider);
    auto settled = consumer_->read(clientes_controller::clientesListProvider.future());
    try {
        co_await std::move(settled);
    } catch (...) {
        // The page shows the failure itself.
    }
}
