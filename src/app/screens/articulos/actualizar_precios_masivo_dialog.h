#pragma once

// The modal dialog "Actualizar precios masivo": an optional brand and category (none: the
// whole catalogue), the price to change ("Precio de venta" or "Precio de costo"), how
// ("Porcentaje (%)" or "Monto fijo ($)") and the signed whole value, which has the focus.
// "Aplicar" answers them once the value reads as a whole number other than 0 (a fixed amount
// in cents: the pesos typed times 100); otherwise nothing happens. "Cancelar" answers none.
// Children by object name: "marca", "rubro", "campo", "tipo", "valor", "cancelar", "aplicar".

#include "core/widgets/form_dialog.h"

#include <functional>
#include <optional>

class AppTextField;
class QComboBox;

struct PreciosMasivos {
    QString campo; // "precio_venta" or "precio_costo"
    std::optional<QString> marca;
    std::optional<QString> rubro;
    QString tipo;     // "porcentaje" or "monto"
    qint64 valor = 0; // a percentage, or cents
    bool operator==(const PreciosMasivos &) const = default;
};

class ActualizarPreciosMasivoDialog : public FormDialog {
public:
    using Respuesta = std::function<void(std::optional<PreciosMasivos>)>;

    // Opens the dialog over the window of `parent` and deletes it when closed; `respuesta` runs
    // once, when it closes.
    static ActualizarPreciosMasivoDialog *abrir(QWidget *parent, Respuesta respuesta);

    // The value typed: a whole number with an optional sign, blanks around it allowed; none
    // for anything else or 0. A fixed amount is in cents and must still fit.
    static std::optional<qint64> leerValor(const QString &texto, const QString &tipo);

private:
    explicit ActualizarPreciosMasivoDialog(QWidget *parent);
    void confirmar() override;

    AppTextField *marca_;
    AppTextField *rubro_;
    QComboBox *campo_;
    QComboBox *tipo_;
    AppTextField *valor_;
    std::optional<PreciosMasivos> resultado_;
};
