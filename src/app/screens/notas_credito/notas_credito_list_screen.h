#pragma once

// The "Notas de crédito" section: the first page of credit notes, newest as the service
// orders them, with the refresh action (and F5). Follows the list and the signed-in user.
// Children by object name: "actualizar", and those of PaginaConEstados.

#include <QWidget>

class PaginaConEstados;
namespace state {
class Consumer;
}

class NotasCreditoListScreen : public QWidget {
    Q_OBJECT
public:
    explicit NotasCreditoListScreen(QWidget *parent = nullptr);

    PaginaConEstados *lista() const { return lista_; }

private:
    void render();

    state::Consumer *consumer_;
    PaginaConEstados *lista_;
};
