#pragma once

// The detail of one article, a page of its own ("Detalle del artículo"): its facts
// (ArticuloFicha) and, under "Historial de movimientos", its stock movements. A user who may
// change the catalogue gets the edit icon (it opens the form with the article shown) and the
// floating "Ajustar stock", which adjusts the stock through the service and reloads the
// article, its movements and the list. Children by object name: "pagina", "ficha",
// "historial", "editar", "ajustarStock".

#include "core/async/tasks.h"

#include <QString>
#include <QWidget>

#include <optional>

class ArticuloFicha;
class FloatingActionButton;
class IconButton;
class MovimientosHistorial;
class PaginaConEstados;
class QVBoxLayout;
struct ArticuloModel;
namespace state {
class Consumer;
}

class ArticuloDetailScreen : public QWidget {
public:
    explicit ArticuloDetailScreen(QString id, QWidget *parent = nullptr);

    const QString &id() const { return id_; }
    PaginaConEstados *pagina() const { return pagina_; }
    MovimientosHistorial *historial() const { return historial_; }
    // True while an adjustment is being sent.
    bool ajustando() const { return ajustando_; }

private:
    void render();
    void editar();
    void ajustarStock();
    // The adjustment's dialog, for a new adjustment.
    void pedirAjuste();
    void enviarAjuste(async::Task<void> ajuste);
    void ajusteTerminado(std::exception_ptr error);

    QString id_;
    state::Consumer *consumer_;
    PaginaConEstados *pagina_;
    QWidget *contenido_;
    QVBoxLayout *columnaFicha_;
    ArticuloFicha *ficha_ = nullptr;
    MovimientosHistorial *historial_;
    IconButton *editar_;
    FloatingActionButton *ajustar_;
    bool ajustando_ = false;
};
