#pragma once

// Today's sales on the home page, and the big "Nueva Venta" button.
// Children by object name: "panelVentas" with "total", "cantidad" and "desglose" (one column
// per payment method with an amount, each named by its code: "efectivo", "tarjeta", ...);
// "botonNuevaVenta".

#include "core/state/async_value.h"
#include "models/ventas_estadisticas_model.h"

#include <QWidget>

#include <functional>

class QLabel;

// "Vendido hoy", the total, the number of sales and, with a total above 0, the amount of each
// payment method that has one. "—" and "Cargando…" until there is a value; "Sin datos" under
// the dash when the statistics failed and nothing earlier is kept.
class PanelVentas : public QWidget {
    Q_OBJECT
public:
    explicit PanelVentas(QWidget *parent = nullptr);

    void mostrar(const state::AsyncValue<VentasEstadisticasModel> &estadisticas);

    QString total() const;
    QString cantidad() const;
    // The breakdown's labels and amounts, in order: {"Efectivo", "$ 15"}, ...
    std::vector<std::pair<QString, QString>> desglose() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QLabel *total_;
    QLabel *cantidad_;
    QWidget *desglose_;
    std::optional<VentaResumenPeriodo> mostrado_;
};

// The orange block that opens the point of sale: its icon, "Nueva Venta" and an arrow.
class BotonNuevaVenta : public QWidget {
    Q_OBJECT
public:
    BotonNuevaVenta(bool ancho, std::function<void()> onTap, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> onTap_;
};
