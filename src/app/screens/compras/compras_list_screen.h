#pragma once

// The "Compras" section: the first page of purchases in the service's order, with the refresh
// action (and F5) and, for a user with "ingresar_compras", the add button that opens a new
// purchase form. A row opens the purchase's detail. Follows the list and the signed-in user.
// Children by object name: "actualizar", "nuevaCompra", and those of PaginaConEstados.

#include <QWidget>

class PaginaConEstados;
namespace state {
class Consumer;
}

class ComprasListScreen : public QWidget {
    Q_OBJECT
public:
    explicit ComprasListScreen(QWidget *parent = nullptr);

    PaginaConEstados *lista() const { return lista_; }

private:
    void render();
    void abrir(const QString &id);

    state::Consumer *consumer_;
    PaginaConEstados *lista_;
    QWidget *nueva_;
};
