#pragma once

#include <QWidget>

class PaginaConEstados;
class SelectorMes;
namespace state {
class Consumer;
}

// The commissions report of one month: per employee, the sales and the commission earned.
// The month is chosen with the chevrons and kept for the run.
class ComisionesScreen : public QWidget {
    Q_OBJECT
public:
    explicit ComisionesScreen(QWidget *parent = nullptr);

    SelectorMes *selector() const { return selector_; }
    PaginaConEstados *lista() const { return lista_; }

private:
    void render();

    state::Consumer *consumer_;
    SelectorMes *selector_;
    PaginaConEstados *lista_;
};
