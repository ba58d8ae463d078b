#pragma once

// The "Remitos" section: the first page of delivery notes in the service's order, with the
// refresh action (and F5) and, for a user with "ingresar_ventas", the add button that opens a
// new note. A row opens the note's detail. Follows the list and the signed-in user.
// Children by object name: "actualizar", "nuevoRemito", and those of PaginaConEstados.

#include <QWidget>

class PaginaConEstados;
namespace state {
class Consumer;
}

class RemitosListScreen : public QWidget {
    Q_OBJECT
public:
    explicit RemitosListScreen(QWidget *parent = nullptr);

    PaginaConEstados *lista() const { return lista_; }

private:
    void render();

    state::Consumer *consumer_;
    PaginaConEstados *lista_;
    QWidget *nuevo_;
};
