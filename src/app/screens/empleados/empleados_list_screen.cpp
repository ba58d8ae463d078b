/*
 * Shows the employees as a list that follows shared state, with buttons that open the form and the
 * commissions report. render watches both the signed-in user and the employees provider, so a
 * change in either draws the rows again. Refreshing only invalidates the provider; the new data
 * comes back through render. The widgets are built before the consumer, because the first render
 * already uses them.
 */
#include "screens/empleados/empleados_list_screen.h"

#include "controllers/auth_controller.h"
#include "core/navigation/app_scaffold.h"
#include "core/navigation/navigator.h"
#include "core/state/state.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/pagina_con_estados.h"
#include "providers/empleados_providers.h"
#include "screens/empleados/comisiones_screen.h"
#include "screens/empleados/empleado_form_screen.h"
#include "screens/empleados/empleado_tile.h"
#include "screens/login/session_guard.h"

#include <QShortcut>
#include <QVBoxLayout>

EmpleadosListScreen::EmpleadosListScreen(QWidget *parent) : QWidget(parent) {
    lista_ = new PaginaConEstados({.vacio = QStringLiteral("No hay empleados cargados")});

    auto *comisiones = new IconButton(QStringLiteral("percent"), Qt::white, QStringLiteral("Comisiones"));
    comisiones->setObjectName(QStringLiteral("comisiones"));
    connect(comisiones, &QAbstractButton::clicked, this, [this] {
        if (Navigator *n = Navigator::of(this)) n->push(new ComisionesScreen);
    });
    actualizar_ = new IconButton(QStringLiteral("refresh"), Qt::white, QStringLiteral("Actualizar"));
    actualizar_->setObjectName(QStringLiteral("actualizar"));
    connect(actualizar_, &QAbstractButton::clicked, this, [this] { actualizar(); });
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, [this] { actualizar(); });

    auto *nuevo = new FloatingActionButton(QStringLiteral("add"), QStringLiteral("Nuevo empleado"));
    nuevo->setObjectName(QStringLiteral("nuevo"));
    connect(nuevo, &QAbstractButton::clicked, this, [this] {
        if (Navigator *n = Navigator::of(this)) n->push(new EmpleadoFormScreen);
    });

    scaffold_ = new AppScaffold(QStringLiteral("Empleados"), lista_,
                                {.section = AppSection::empleados,
                                 .actions = {comisiones, actualizar_},
                                 .floatingActionButton = nuevo});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);

    // lista_ and actualizar_ must exist by now: renderNow calls render at once, and that first run
    // is also what subscribes to the two providers.
    consumer_ = new state::Consumer(this, [this] { render(); });
    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

// Button and F5 share this path.
void EmpleadosListScreen::actualizar() { consumer_->invalidate(empleados_providers::empleadosListProvider); }

void EmpleadosListScreen::render() {
    const auto auth = consumer_->watch(auth_controller::authControllerProvider);
    // Two levels are checked: the pointer is null while there is no authentication value, and the
    // value itself may hold no user. In both cases propioId is empty and the rows are built as
    // other people's.
    const auto *user = auth.valueOrNull();
    const QString propioId = user && *user ? (*user)->id : QString();
    const auto s = consumer_->watch(empleados_providers::empleadosListProvider);

    // A refresh keeps the rows (or the error) on screen until its answer arrives.
    actualizar_->setEnabled(!s.isLoading());
    // A null result means there are no rows to lay out in this state, so the row step is skipped.
    if (const auto *empleados = lista_->mostrar(s)) {
        // The own row (it shows "Vos") has a key of its own, so it is made again when the
        // signed-in user changes.
        lista_->mostrarFilas(
            *empleados,
            [propioId](const EmpleadoModel &e) { return e.id == propioId ? QStringLiteral("vos:") + e.id : e.id; },
            [this, propioId](const EmpleadoModel &e) { return new EmpleadoTile(e, e.id == propioId, this); });
    }
}
