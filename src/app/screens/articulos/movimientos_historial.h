#pragma once

// The stock movement history at the bottom of an article's detail, part of the page's own
// scrolling: a spinner while the first answer is awaited, "Error al cargar movimientos: " and
// the error's text, "Todavía no hay movimientos.", or one MovimientoStockItem per movement in
// the service's order (kept in place by id while they stay). A reload keeps the rows shown.
// Children by object name: "cargandoMovimientos", "mensajeMovimientos", "movimientos".

#include "core/state/async_value.h"
#include "models/movimiento_stock_model.h"

#include <QWidget>

#include <vector>

class FilasPorClave;
class QLabel;

class MovimientosHistorial : public QWidget {
public:
    explicit MovimientosHistorial(QWidget *parent = nullptr);

    void mostrar(const state::AsyncValue<std::vector<MovimientoStockModel>> &estado);

    bool cargando() const;
    QString mensaje() const;
    std::vector<QWidget *> filas() const;

private:
    QWidget *spinner_;
    QLabel *mensaje_;
    FilasPorClave *filas_;
};
