#pragma once

#include <QWidget>

class PaginaConEstados;
namespace state {
class Consumer;
}

// The Plans section: every plan, inactive ones included, with its duration, check-in limit
// and price. Administrators open a plan to edit it and add new ones. Children by object name:
// "nuevoServicio", "actualizar" (also F5); rows are ListTiles with "precio".
class ServiciosListScreen : public QWidget {
    Q_OBJECT
public:
    explicit ServiciosListScreen(QWidget *parent = nullptr);

    PaginaConEstados *lista() const { return lista_; }

private:
    void render();

    state::Consumer *consumer_;
    PaginaConEstados *lista_;
    QWidget *nuevo_;
    bool admin_ = false;
};
