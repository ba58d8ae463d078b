#pragma once

// The "Proveedores" section: a name search over the first page of suppliers, with the refresh
// action (and F5) and, for a user with "modificar_proveedores", the add button that opens the
// supplier form. Every change of the search text filters at once; the field shows the search
// in force when the page opens again. A row opens the supplier's detail. Follows the list and
// the signed-in user.
// Children by object name: "buscarProveedor", "actualizar", "nuevoProveedor", and those of
// PaginaConEstados.

#include <QWidget>

class AppTextField;
class PaginaConEstados;
namespace state {
class Consumer;
}

class ProveedoresListScreen : public QWidget {
    Q_OBJECT
public:
    explicit ProveedoresListScreen(QWidget *parent = nullptr);

    PaginaConEstados *lista() const { return lista_; }
    AppTextField *busqueda() const { return busqueda_; }

private:
    void render();
    void abrir(const QString &id);

    state::Consumer *consumer_;
    AppTextField *busqueda_;
    PaginaConEstados *lista_;
    QWidget *nuevo_;
};
