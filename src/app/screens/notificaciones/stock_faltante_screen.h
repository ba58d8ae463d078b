#pragma once

// The missing-stock report, a page of its own ("Stock faltante"): how many listed articles are
// out of stock and how many are at their minimum, then one row per article (its detail opens
// on a click); "No falta nada" with a hint when nothing is listed; "No pudimos cargar el
// informe." when it cannot be read. Title-bar actions: "Guardar como planilla" (once rows are
// loaded), which saves the report as CSV where the user chooses, and the refresh (F5).
// Children by object name: "pagina", "guardarPlanilla", "actualizar", "resumen", "sinStock",
// "enElMinimo", "filas", "vacio".

#include "core/async/tasks.h"
#include "models/faltantes_model.h"

#include <QWidget>

class ChipDeColor;
class FilasPorClave;
class IconButton;
class PaginaConEstados;
namespace state {
class Consumer;
}

class StockFaltanteScreen : public QWidget {
public:
    explicit StockFaltanteScreen(QWidget *parent = nullptr);

    PaginaConEstados *pagina() const { return pagina_; }

private:
    void render();
    void abrirDetalle(const QString &id);
    async::Task<void> exportar(FaltantesModel informe);

    state::Consumer *consumer_;
    PaginaConEstados *pagina_;
    IconButton *guardar_;
    QWidget *contenido_;
    QWidget *vacio_;
    QWidget *resumen_;
    ChipDeColor *sinStock_;
    ChipDeColor *enElMinimo_;
    FilasPorClave *filas_;
};
