/*
 * Shows the suppliers as a searchable list that follows shared state through one Consumer. Typing
 * writes the text to the filter notifier, and render() draws whatever state the list provider then
 * holds, so the search box never touches the rows itself. Row taps and the add button leave
 * through the Navigator. The widgets have to be built before the first render, which uses them
 * unchecked.
 */
#include "screens/proveedores/proveedores_list_screen.h"

#include "controllers/relectura_de_pagina.h"
#include "controllers/permiso_actual.h"
#include "controllers/proveedores_controller.h"
#include "core/navigation/app_scaffold.h"
#include "core/navigation/navigator.h"
#include "core/state/releer.h"
#include "core/state/state.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/floating_action_button.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/refresh_action.h"
#include "models/permission_keys.h"
#include "screens/login/session_guard.h"
#include "screens/proveedores/proveedor_detail_screen.h"
#include "screens/proveedores/proveedor_form_screen.h"
#include "screens/proveedores/proveedor_list_item.h"

#include <QLineEdit>
#include <QVBoxLayout>

ProveedoresListScreen::ProveedoresListScreen(QWidget *parent) : QWidget(parent) {
    consumer_ = new state::Consumer(this, [this] { render(); });
    relectura_de_pagina::alAbrir({mapa_de_escrituras::Dato::proveedores}, {});

    busqueda_ = new AppTextField({.label = QStringLiteral("Buscar por nombre..."), .leadingIcon = QStringLiteral("search")});
    busqueda_->setObjectName(QStringLiteral("buscarProveedor"));
    // The saved search is put in before textChanged is connected, so restoring it does not send it
    // to the notifier as a new search.
    busqueda_->setText(consumer_->read(proveedores_controller::proveedorFiltrosProvider).search.value_or(QString()));
    connect(busqueda_->lineEdit(), &QLineEdit::textChanged, this, [this](const QString &texto) {
        consumer_->read(proveedores_controller::proveedorFiltrosProvider.notifier())->buscar(texto);
    });
    lista_ = new PaginaConEstados({.vacio = QStringLiteral("No se encontraron proveedores")});

    auto *cuerpo = new QWidget;
    auto *columna = new QVBoxLayout(cuerpo);
    columna->setContentsMargins(0, 12, 0, 0);
    auto *margen = new QVBoxLayout;
    margen->setContentsMargins(16, 0, 16, 0);
    margen->addWidget(busqueda_);
    columna->addLayout(margen);
    columna->addWidget(lista_, 1);

    auto *refresh = new RefreshAction(this, [this] {
        return state::releer(consumer_, proveedores_controller::proveedoresListProvider);
    });
    auto *nuevo = new FloatingActionButton(QStringLiteral("add"), QStringLiteral("Nuevo proveedor"));
    nuevo->setObjectName(QStringLiteral("nuevoProveedor"));
    nuevo->setToolTip(QStringLiteral("Nuevo proveedor"));
    connect(nuevo, &QAbstractButton::clicked, this, [this] {
        // Without a Navigator around the screen the click does nothing, and no form is created.
        if (Navigator *n = Navigator::of(this)) n->push(new ProveedorFormScreen(std::nullopt));
    });
    nuevo_ = nuevo;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(QStringLiteral("Proveedores"), cuerpo,
                                      {.section = AppSection::proveedores, .actions = {refresh}, .floatingActionButton = nuevo}));
    // render() dereferences nuevo_ and lista_, so the first pass waits until both are set.
    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

void ProveedoresListScreen::render() {
    // Visibility is decided again on each render, so the button can appear or go while the screen
    // stays open.
    nuevo_->setVisible(permiso_actual::tiene(consumer_, permission_keys::modificarProveedores));
    const auto estado = consumer_->watch(proveedores_controller::proveedoresListProvider);
    // A null page means there are no rows to lay out in this state, and the pass ends here. Each
    // row is identified by the supplier's id. The tap action captures a copy of that id, because
    // the reference p need not outlive the call that builds the row.
    if (const auto *pagina = lista_->mostrar(estado))
        lista_->mostrarFilas(pagina->data, [](const ProveedorModel &p) { return p.id; }, [this](const ProveedorModel &p) {
            return new ProveedorListItem(p, [this, id = p.id] { abrir(id); });
        });
}

void ProveedoresListScreen::abrir(const QString &id) {
    if (Navigator *n = Navigator::of(this)) n->push(new ProveedorDetailScreen(id));
}

