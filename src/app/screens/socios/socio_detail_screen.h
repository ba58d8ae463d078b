#pragma once

#include <QString>
#include <QWidget>

class IconButton;
class PaginaConEstados;
namespace state {
class Consumer;
}

// "Ficha del socio": one member's record by id (SocioFicha), with the change history for
// administrators and the edit button for users who may change members. Children by object
// name: "historial", "editar".
class SocioDetailScreen : public QWidget {
    Q_OBJECT
public:
    explicit SocioDetailScreen(QString socioId, QWidget *parent = nullptr);

    const QString &socioId() const { return socioId_; }
    PaginaConEstados *pagina() const { return pagina_; }

private:
    void render();
    void editar();

    QString socioId_;
    state::Consumer *consumer_;
    PaginaConEstados *pagina_;
    IconButton *historial_;
    IconButton *editar_;
};
