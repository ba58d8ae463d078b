#pragma once

#include "models/articulo_model.h"

#include "core/widgets/form_dialog.h"

#include <optional>

class AppTextField;
class QPushButton;

// How many units of an article go on a line.
struct ItemCantidadDraft {
    ArticuloModel articulo;
    qint64 cantidad = 1;

    bool operator==(const ItemCantidadDraft &) const = default;
};

// Asks the quantity of a line: starts at the edited line's quantity or 1. "Agregar" takes only
// a whole number above 0 (anything else is ignored and the dialog stays); Enter does not confirm.
class ItemCantidadDialog : public FormDialog {
public:
    ItemCantidadDialog(ArticuloModel articulo, std::optional<ItemCantidadDraft> inicial, QWidget *parent = nullptr);

    // The line after "Agregar"; none when the dialog was closed any other way.
    std::optional<ItemCantidadDraft> resultado() const { return resultado_; }

    AppTextField *campoCantidad() const { return cantidad_; }
    QPushButton *botonAgregar() const { return botonConfirmar(); }

protected:
    void confirmar() override;

private:
    ArticuloModel articulo_;
    AppTextField *cantidad_;
    std::optional<ItemCantidadDraft> resultado_;
};
