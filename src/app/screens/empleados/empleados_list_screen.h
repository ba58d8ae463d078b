#pragma once

#include <QString>
#include <QWidget>

class AppScaffold;
class IconButton;
class PaginaConEstados;
namespace state {
class Consumer;
}

// The Employees section: every person of the business with a menu of changes, a button to
// add one and the commissions report in the title row. Follows the employees list and the
// signed-in user. Children by object name: "comisiones", "actualizar" (also F5), "nuevo".
class EmpleadosListScreen : public QWidget {
    Q_OBJECT
public:
    explicit EmpleadosListScreen(QWidget *parent = nullptr);

    PaginaConEstados *lista() const { return lista_; }

private:
    void render();
    void actualizar();

    state::Consumer *consumer_;
    AppScaffold *scaffold_;
    PaginaConEstados *lista_;
    IconButton *actualizar_;
};
