#pragma once

// The "Ventas" section: the statistics of four periods, the best sellers, the operations (the
// first page of sales with its state filter) and the last months as bars. A window wider than
// 900 shows them as four panels in two rows; a narrower one as one scrolling column of
// sections. The refresh action (and F5) asks again for the list, the statistics, the best
// sellers and the monthly totals.
//
// Children by object name: "actualizar", "cuadrantes" or "apilado" (the layout in use).

#include "core/async/tasks.h"

#include <QWidget>

#include <optional>

class EstadisticasContent;
class OperacionesContent;
class ProductosContent;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class TendenciaMensualContent;
namespace state {
class Consumer;
}

class VentasListScreen : public QWidget {
    Q_OBJECT
public:
    explicit VentasListScreen(QWidget *parent = nullptr);

    bool cuadrantes() const { return ancho_.value_or(false); }
    OperacionesContent *operaciones() const { return operaciones_; }
    EstadisticasContent *estadisticas() const { return estadisticas_; }
    ProductosContent *productos() const { return productos_; }
    TendenciaMensualContent *tendencia() const { return tendencia_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void acomodar();
    async::Task<void> refrescar();

    state::Consumer *consumer_;
    EstadisticasContent *estadisticas_;
    ProductosContent *productos_;
    OperacionesContent *operaciones_;
    TendenciaMensualContent *tendencia_;

    QStackedWidget *disposiciones_;
    // Four panels: the slot of each content.
    QWidget *cuadrantes_;
    QScrollArea *scrollEstadisticas_;
    QVBoxLayout *slotProductos_;
    QVBoxLayout *slotOperaciones_;
    QVBoxLayout *slotTendencia_;
    // One column of sections.
    QScrollArea *apilado_;
    QVBoxLayout *seccionEstadisticas_;
    QWidget *cajaProductos_;
    QWidget *cajaOperaciones_;
    QWidget *cajaTendencia_;
    std::optional<bool> ancho_;
};
