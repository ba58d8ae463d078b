#pragma once

// "Dispositivos": the register terminals the service knows, each with its state and one action
// (deactivate, reactivate, or close its open register from here). Opened from the cash
// register page by administrators. The refresh action (F5) asks for the list again.
// The body is a PaginaConEstados whose rows are DispositivoTile.

#include <QWidget>

class PaginaConEstados;
namespace state {
class Consumer;
}

class DispositivosListScreen : public QWidget {
    Q_OBJECT
public:
    explicit DispositivosListScreen(QWidget *parent = nullptr);

    PaginaConEstados *lista() const { return lista_; }

private:
    void render();

    state::Consumer *consumer_;
    PaginaConEstados *lista_;
};
