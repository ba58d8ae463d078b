#pragma once

#include <QString>
#include <QWidget>

class PaginaConEstados;
namespace state {
class Consumer;
}

// "Registro de cambios" of one member: the first page of its change log, each entry with who
// and when on its first line and what changed below.
class SocioHistorialScreen : public QWidget {
    Q_OBJECT
public:
    explicit SocioHistorialScreen(QString socioId, QWidget *parent = nullptr);

    PaginaConEstados *lista() const { return lista_; }

private:
    void render();

    QString socioId_;
    state::Consumer *consumer_;
    PaginaConEstados *lista_;
};
