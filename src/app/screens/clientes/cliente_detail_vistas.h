#pragma once

// The blocks of a customer's detail: its data, the three cards of what it bought and the
// balance with its movements. Each is made once and shows a new value in place.

#include "models/cliente_cuenta_corriente_model.h"
#include "models/cliente_estadisticas_model.h"
#include "models/cliente_model.h"

#include <QColor>
#include <QWidget>

class FilasPorClave;
class QLabel;
class QVBoxLayout;

namespace cliente_detalle {

// The balance's colour: green when nothing is owed, red above the credit limit, amber otherwise.
QColor colorDeSaldo(qint64 saldo, std::optional<qint64> limite);
// "1 venta", "0 ventas", "7 ventas".
QString cantidadDeVentas(qint64 cantidad);
// A thin line across the column.
QWidget *divisor();
// A heading of the detail ("Total comprado").
QLabel *titulo(const QString &texto);

} // namespace cliente_detalle

// The name (with "Inactivo" beside it for an inactive customer), the tax condition and the
// contact lines present. Children by object name: "nombre", "inactivo", "condicionIva", "lineas".
class DatosDelCliente : public QWidget {
    Q_OBJECT
public:
    explicit DatosDelCliente(QWidget *parent = nullptr);
    void mostrar(const ClienteModel &cliente);
    // The contact lines shown, in order.
    QStringList lineas() const;

private:
    QLabel *nombre_;
    QLabel *inactivo_;
    QLabel *condicion_;
    QVBoxLayout *lineas_;
};

// "Hoy", "Este mes" and "Este año", three cards of equal width. Children by object name: "hoy",
// "mes", "anio", each with its "total" and "cantidad".
class ResumenDeCompras : public QWidget {
    Q_OBJECT
public:
    explicit ResumenDeCompras(QWidget *parent = nullptr);
    void mostrar(const ClienteEstadisticasModel &estadisticas);
};

// "Saldo: $50.00" coloured against the limit, "(límite $100.00)" beside it when there is one,
// and the movements of the first page, or "Todavía no tiene movimientos.". Children by object
// name: "saldo", "limite", "sinMovimientos", "movimientos".
class CuentaCorrienteVista : public QWidget {
    Q_OBJECT
public:
    explicit CuentaCorrienteVista(QWidget *parent = nullptr);
    void mostrar(const ClienteCuentaCorrienteModel &cuenta);
    FilasPorClave *movimientos() const { return movimientos_; }

private:
    QLabel *saldo_;
    QLabel *limite_;
    QLabel *vacio_;
    FilasPorClave *movimientos_;
};
