#pragma once

// One stock movement of the history: a green downward arrow for units in, a red upward arrow
// otherwise; the signed quantity and the reason; the local moment, the user and the note.
// Children by object name: "icono", "titulo", "subtitulo".

#include "core/widgets/list_tile.h"
#include "models/movimiento_stock_model.h"

class MovimientoStockItem : public ListTile {
public:
    explicit MovimientoStockItem(const MovimientoStockModel &movimiento, QWidget *parent = nullptr);

    // "+3 · Compra", "-2 · Venta", "0 · Ajuste".
    static QString titulo(const MovimientoStockModel &m);
    // "05/03/2026 09:07 · Ana · Rotura", the parts that are present.
    static QString subtitulo(const MovimientoStockModel &m);
    // The moment as day/month/year hour:minute, each but the year with two digits.
    static QString fecha(const QDateTime &momento);
};
