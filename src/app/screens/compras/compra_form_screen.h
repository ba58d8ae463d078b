#pragma once

// "Nueva compra" (section frame without a section): the supplier, the invoice number, the
// article search, the lines with their quantity and unit cost, the total, the payment method
// ("efectivo", "tarjeta" or "cuenta_corriente"), the switch "Actualizar costo de los
// artículos" and "Registrar compra". An article already on a line opens that line again
// instead of adding a second one. Saving needs a supplier and a line; while it runs the button
// is busy; on success the purchase list is read again and the form closes; a failure stays
// with its message.
//
// Children by object name: "proveedorSelector", "numeroFactura", "lineas" (LineasDeArticulos),
// "formaPago", "actualizaCosto", "registrar".

#include "models/compra_model.h"
#include "models/proveedor_model.h"
#include "screens/compras/formulario_de_lineas.h"

#include <optional>

class AppTextField;
class FormaPagoSelector;
class Interruptor;
class ProveedorSelectorField;

class CompraFormScreen : public FormularioDeLineasDe<CompraItemDraft> {
    Q_OBJECT
public:
    explicit CompraFormScreen(QWidget *parent = nullptr);

    const std::optional<ProveedorModel> &proveedor() const { return proveedor_; }
    QString formaPago() const { return formaPago_; }

private:
    // Its unit cost.
    qint64 precioDe(const CompraItemDraft &linea) const override { return linea.precioUnitario; }
    void abrirDialogo(const ArticuloModel &articulo, const CompraItemDraft *actual) override;
    void guardar() override;

    std::optional<ProveedorModel> proveedor_;
    QString formaPago_;
    ProveedorSelectorField *campoProveedor_;
    AppTextField *numeroFactura_;
    FormaPagoSelector *selectorPago_;
    Interruptor *actualizaCosto_;
};
