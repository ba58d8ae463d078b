#pragma once

// Asks the quantity and the unit cost of a purchase line; titled with the article's
// description. Starts at the edited line's values, or 1 and the article's cost price for a new
// line. "Agregar" takes a whole quantity above 0 and a price of 0 or more read exactly
// ("12,5" is 1250 cents); anything else keeps the dialog open without a word, except a number
// too large for a sum of money, which says so under its field.
//
// Children by object name: "cantidad", "precio", "agregar", "cancelar".

#include "core/widgets/form_dialog.h"
#include "models/compra_model.h"

#include <limits>
#include <optional>

class AppTextField;
class CampoMonto;

class CompraItemDialog : public FormDialog {
public:
    // `margen`: the largest amount (quantity times cost) the line may reach, so that the
    // purchase's total still fits.
    CompraItemDialog(ArticuloModel articulo, std::optional<CompraItemDraft> inicial,
                     qint64 margen = std::numeric_limits<qint64>::max(), QWidget *parent = nullptr);

    // The line after "Agregar"; none when the dialog was closed any other way.
    std::optional<CompraItemDraft> resultado() const { return resultado_; }

    AppTextField *campoCantidad() const { return cantidad_; }
    CampoMonto *campoPrecio() const { return precio_; }

    // "12.50" for 1250 cents.
    static QString pesosConPunto(qint64 centavos);

protected:
    void confirmar() override;

private:
    ArticuloModel articulo_;
    qint64 margen_;
    AppTextField *cantidad_;
    CampoMonto *precio_;
    std::optional<CompraItemDraft> resultado_;
};
