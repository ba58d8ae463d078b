#pragma once

// The monthly totals as columns of equal width, in the list's order: at the top of each its
// amount in whole pesos ("$1235", none at 0), under it a bar whose height is the month's share
// of the largest total (at least 0.02, so every month shows a sliver), then a thin grey line
// and the month's three-letter name. The current month (by the local clock when the chart is made) is drawn in the
// accent colour with bold labels; the others at 40 % opacity with grey labels.

#include "models/ventas_estadisticas_model.h"

#include <QDate>
#include <QWidget>

#include <vector>

class BarrasMensuales : public QWidget {
    Q_OBJECT
public:
    explicit BarrasMensuales(QWidget *parent = nullptr);

    void setMeses(std::vector<EstadisticaMensualModel> meses);
    const std::vector<EstadisticaMensualModel> &meses() const { return meses_; }

    // The share of the bar space: total / maximo within [0.02, 1]; 0.02 when maximo is 0.
    static double proporcion(qint64 total, qint64 maximo);
    // "$" and the pesos rounded to the nearest whole peso, a half upwards; empty for 0.
    static QString etiquetaDeMonto(qint64 centavos);
    // "Ene" ... "Dic".
    static QString nombreCorto(qint64 mes);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    std::vector<EstadisticaMensualModel> meses_;
};
