#pragma once

// The row of one sale, for a customer's history and the sales list: a receipt icon in green (a
// red cancel icon for a voided sale), "Venta #12 · $1500.00", and below its date and time, the
// payment method, "Cobrada con Mercado Pago" when a Point terminal charged it and "Anulada" when
// voided. A tap runs the given action (none: the row is inert).
// Children by object name: "titulo", "subtitulo", "iconoVenta".

#include "models/venta_model.h"

#include <QWidget>

#include <functional>

class ListTile;

class VentaHistorialItem : public QWidget {
    Q_OBJECT
public:
    VentaHistorialItem(const VentaModel &venta, std::function<void()> onTap, QWidget *parent = nullptr);

    ListTile *tile() const { return tile_; }

private:
    ListTile *tile_;
};
