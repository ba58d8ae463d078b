#pragma once

// The row of one current-account movement, of a customer or of a supplier: what it was ("Venta
// a cuenta corriente", "Pago", otherwise "Ajuste"), its date, who recorded it and its note, and
// the amount at the right, red when it raised the balance owed ("+$25.00"), green otherwise.
// Children by object name: "titulo", "subtitulo", "monto".

#include "models/cuenta_corriente_movimiento_model.h"

#include <QWidget>

class ListTile;

class MovimientoCtaCteItem : public QWidget {
    Q_OBJECT
public:
    explicit MovimientoCtaCteItem(const CuentaCorrienteMovimientoModel &movimiento, QWidget *parent = nullptr);

    ListTile *tile() const { return tile_; }

private:
    ListTile *tile_;
};
