#pragma once

// The body of the sale detail: number and "Anulada" chip, date, seller, customer, payment
// method, the invoice box, the Point mark, the void reason, the lines, the totals and the
// credit notes. The invoice box is kept across updates (a request it runs goes on).
//
// Children by object name: "encabezado", "chipAnulada", "fecha", "vendedor", "cliente",
// "formaPago", "facturaArca", "cobradaMp", "motivoAnulacion", "linea" (each line row),
// "subtotal", "descuento", "total" (the amounts of the total rows), "notaCreditoFila" (each row).

#include "models/nota_credito_model.h"
#include "models/venta_model.h"

#include <QWidget>

#include <optional>
#include <vector>

class FacturaArcaSeccion;
class QVBoxLayout;

class VentaDetalleContenido : public QWidget {
    Q_OBJECT
public:
    explicit VentaDetalleContenido(QWidget *parent = nullptr);

    // `notas`: the sale's credit notes, none while they load or when they cannot be read.
    void mostrar(const VentaModel &venta, const std::optional<std::vector<NotaCreditoModel>> &notas);

    FacturaArcaSeccion *factura() const { return factura_; }

private:
    QWidget *cabecera(const VentaModel &venta) const;
    QWidget *resto(const VentaModel &venta, const std::optional<std::vector<NotaCreditoModel>> &notas) const;

    QVBoxLayout *columna_;
    QWidget *arriba_ = nullptr;
    QWidget *abajo_ = nullptr;
    FacturaArcaSeccion *factura_ = nullptr;
    std::optional<VentaModel> venta_;
    std::optional<std::vector<NotaCreditoModel>> notas_;
};
