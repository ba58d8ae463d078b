/*
 * Shows the first page of quotes and leads from it to a quote's detail or to the form for a new
 * one. The constructor builds the widgets first and the consumer after them; from then on render()
 * follows what it watches, the signed-in user and the quote list, and updates the button and the
 * rows. A saved quote comes back as the id in the form's pop result, which nuevo() turns into a
 * call to abrir().
 */
#include "screens/presupuestos/presupuestos_list_screen.h"

#include "controllers/relectura_de_pagina.h"
#include "controllers/auth_controller.h"
#include "controllers/presupuestos_controller.h"
#include "core/navigation/app_scaffold.h"
#include "core/navigation/navigator.h"
#include "core/state/releer.h"
#include "core/state/state.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/refresh_action.h"
#include "models/permission_keys.h"
#include "screens/login/session_guard.h"
#include "screens/presupuestos/presupuesto_detail_screen.h"
#include "screens/presupuestos/presupuesto_form_screen.h"
#include "screens/presupuestos/presupuesto_list_item.h"

#include <QPointer>
#include <QVBoxLayout>

PresupuestosListScreen::PresupuestosListScreen(QWidget *parent) : QWidget(parent) {
    lista_ = new PaginaConEstados({.vacio = QStringLiteral("Todavía no hay presupuestos"), .anchoMaximo = 900});
    auto *refresh = new RefreshAction(this, [this] {
        return state::releer(consumer_, presupuestos_controller::presupuestosListProvider);
    });
    auto *nuevo = FloatingActionButton::extendido(QStringLiteral("add"), QStringLiteral("Nuevo presupuesto"));
    nuevo->setObjectName(QStringLiteral("nuevoPresupuesto"));
    // The local button hides the method of the same name, hence this->.
    connect(nuevo, &QAbstractButton::clicked, this, [this] { this->nuevo(); });
    nuevo_ = nuevo;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(QStringLiteral("Presupuestos"), lista_,
                                      {.section = AppSection::presupuestos,
                                       .actions = {refresh},
                                       .floatingActionButton = nuevo}));

    // Created after lista_ and nuevo_ because render() uses both.
    consumer_ = new state::Consumer(this, [this] { render(); });
    relectura_de_pagina::alAbrir({mapa_de_escrituras::Dato::presupuestos}, {});
    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

void PresupuestosListScreen::render() {
    const auto auth = consumer_->watch(auth_controller::authControllerProvider);
    const auto *user = auth.valueOrNull();
    // user is null while there is no value, and *user is empty when nobody is signed in; both
    // tests come before the permission is read.
    nuevo_->setVisible(user && *user && (*user)->hasPermission(permission_keys::ingresarVentas));

    const auto estado = consumer_->watch(presupuestos_controller::presupuestosListProvider);
    if (const auto *pagina = lista_->mostrar(estado))
        lista_->mostrarFilas(pagina->data, [](const PresupuestoModel &p) { return p.id; },
                             [this](const PresupuestoModel &p) {
                                 // Copies the id: the tap comes later, when p may be gone.
                                 return new PresupuestoListItem(p, [this, id = p.id] { abrir(id); });
                             });
}

void PresupuestosListScreen::abrir(const QString &id) {
    if (Navigator *n = Navigator::of(this)) n->push(new PresupuestoDetailScreen(id));
}

void PresupuestosListScreen::nuevo() {
    Navigator *n = Navigator::of(this);
    if (!n) return;
    auto *form = new PresupuestoFormScreen(std::nullopt);
    QPointer<PresupuestosListScreen> lista(this);
    // The form is the context: the connection goes with it.
    connect(n, &Navigator::popped, form, [lista, form](QWidget *page, const QVariant &resultado) {
        // The signal belongs to the navigator, not to the form, so the page that closed is
        // compared first; a result without an id opens nothing.
        if (page != form || !lista) return;
        // A saved quote opens in its detail while this list is still the page shown.
        const QString id = resultado.toString();
        if (!id.isEmpty() && navigation::isCurrent(lista)) lista->abrir(id);
    });
    n->push(form);
}
