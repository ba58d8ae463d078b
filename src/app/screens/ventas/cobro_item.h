#pragma once

// One Point charge: the state's icon in its colour; "$1500.50 · Aprobado"; the local time and
// who charged; the sale ("Venta #153 (anulada)", "Sin venta", or "Cobrado sin venta registrada"
// in amber); Mercado Pago's payment id when known. A tap on a charge of a sale runs `abrirVenta`
// with the sale's id; other charges do nothing.
//
// Children by object name: "titulo", "subtitulo", "venta", "pago".

#include "core/widgets/list_tile.h"
#include "models/point_cobro_model.h"

#include <QColor>

#include <functional>

class CobroItem : public ListTile {
    Q_OBJECT
public:
    struct Aspecto {
        QString etiqueta;
        QColor color;
        QString icono;
    };
    // How a state shows: the five known ones, and "Pendiente" for any other.
    static Aspecto aspectoDe(const QString &estado);

    CobroItem(const PointCobroModel &cobro, std::function<void(const QString &ventaId)> abrirVenta,
              QWidget *parent = nullptr);

    static QString textoDeVenta(const PointCobroModel &cobro);
};
