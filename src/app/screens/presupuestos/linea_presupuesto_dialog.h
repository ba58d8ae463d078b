#pragma once

// The dialog of one quote line, 340 wide, titled with its description: "Cantidad" (digits only,
// focused) and "Precio unitario" ("$ " before it; digits, "." and ","; "De lista: " and the list
// price under it; Enter confirms). "Cancelar", and "Agregar" for a new line or "Listo". A
// quantity below 1 shows "La cantidad tiene que ser 1 o más."; an unusable price (or one whose
// line total does not fit) "Revisá el precio."; the quantity is judged first.
// Children by object name: "cantidad", "precio", "deLista", "cancelar", "confirmar".

#include "core/widgets/form_dialog.h"
#include "screens/presupuestos/presupuesto_form_valores.h"

#include <functional>
#include <optional>

class AppTextField;

class LineaPresupuestoDialog : public FormDialog {
public:
    // `respuesta` gets the line with its new quantity and price when confirmed, none otherwise.
    static LineaPresupuestoDialog *abrir(QWidget *parent, presupuesto_form_screen::Linea linea, bool nueva,
                                         std::function<void(std::optional<presupuesto_form_screen::Linea>)> respuesta);

    AppTextField *cantidad() const { return cantidad_; }
    AppTextField *precio() const { return precio_; }

protected:
    void confirmar() override;

private:
    LineaPresupuestoDialog(QWidget *parent, presupuesto_form_screen::Linea linea, bool nueva);

    presupuesto_form_screen::Linea linea_;
    AppTextField *cantidad_;
    AppTextField *precio_;
};
