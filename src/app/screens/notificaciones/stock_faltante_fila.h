#pragma once

// One article of the missing-stock report, amber while some stock is left and red without it:
// the stock in a round badge; the description; the brand, "Mínimo N" and "Quedan N" or
// "Sin stock"; at the right "Reponer" over the units to reorder, or "En el mínimo" when none
// are missing. A click runs the tap action. Children by object name: "stock", "titulo",
// "subtitulo", "reponer", "faltan", "enElMinimo".

#include "core/widgets/list_tile.h"
#include "models/faltantes_model.h"

#include <QColor>

#include <functional>

class StockFaltanteFila : public ListTile {
public:
    StockFaltanteFila(const FaltanteModel &faltante, std::function<void()> onTap, QWidget *parent = nullptr);

    static QColor color(const FaltanteModel &f);
    static QString subtitulo(const FaltanteModel &f);
};
