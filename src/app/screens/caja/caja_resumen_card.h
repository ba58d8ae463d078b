#pragma once

// The summary card of an open register: "Resumen" (or "Resumen — " and the counter name), then
// either the note that the summary comes on synchronising, or its nine lines: four plain ones,
// a divider, five emphasised totals. Each line: the label at the left, "$" and the amount with
// two decimals at the right. mostrar() updates it in place. Children by object name:
// "tituloResumen", "sinResumen", "resumenRow" (each line, with the properties "etiqueta" and
// "monto").

#include "models/caja_model.h"

#include <QFrame>

#include <vector>

class ElidedLabel;
class QLabel;
class ResumenRow;

class CajaResumenCard : public QFrame {
public:
    explicit CajaResumenCard(const CajaModel &caja, QWidget *parent = nullptr);

    void mostrar(const CajaModel &caja);

private:
    ElidedLabel *titulo_;
    QLabel *sinResumen_;
    QFrame *divisor_;
    std::vector<ResumenRow *> filas_;
};

// One line of the summary.
class ResumenRow : public QWidget {
public:
    ResumenRow(const QString &etiqueta, bool destacada, QWidget *parent = nullptr);

    void setCentavos(qint64 centavos);

private:
    QLabel *monto_;
};
