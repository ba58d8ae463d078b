#pragma once

// The "Presupuestos" section: the first page of quotes in the service's order, with the refresh
// action (and F5); a row opens the quote. With "ingresar_ventas" the floating button "Nuevo
// presupuesto" opens the form, and a quote saved there opens in its detail. Follows the list
// and the signed-in user; returns to the sign-in page on sign-out.
// Children by object name: "actualizar", "nuevoPresupuesto", and those of PaginaConEstados.

#include <QWidget>

class PaginaConEstados;
namespace state {
class Consumer;
}

class PresupuestosListScreen : public QWidget {
    Q_OBJECT
public:
    explicit PresupuestosListScreen(QWidget *parent = nullptr);

    PaginaConEstados *lista() const { return lista_; }

private:
    void render();
    void abrir(const QString &id);
    void nuevo();

    state::Consumer *consumer_;
    PaginaConEstados *lista_;
    QWidget *nuevo_;
};
