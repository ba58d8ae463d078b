#pragma once

// The field of every typed amount of money: an AppTextField with its label, "$ " before the
// text once the label floats, and the number keyboard. centavos() reads what is typed exactly.
//   auto *monto = new CampoMonto(QStringLiteral("Monto inicial"));
//   if (const std::optional<qint64> c = monto->centavos()) ...   // none: not an amount
// A field that must refuse anything but an amount while it is typed calls filtrarAlTipear().

#include "core/widgets/app_text_field.h"

#include <optional>

class CampoMonto : public AppTextField {
    Q_OBJECT
public:
    explicit CampoMonto(const QString &label, QWidget *parent = nullptr);

    // From now on every edit keeps only what filtrar() keeps of it.
    void filtrarAlTipear();
    // The cents typed, as leer() reads them.
    std::optional<qint64> centavos() const;
    // The cents typed, or none with the reason shown under the field (motivoDeRechazo); with
    // `mayorACero` a zero is refused too. Clears the error when the amount reads.
    std::optional<qint64> validar(bool mayorACero = false);

    // Cents of a typed amount, read exactly by dinero::parsear ("," or "." as the decimal point,
    // halves away from zero); none when it is not a number, is negative, or has more than 13
    // whole digits (no sum of money is that large). "2,5" -> 250, "0" -> 0, "1.234,5" -> none.
    static std::optional<qint64> leer(const QString &texto);
    // Why leer() refuses `texto`, in the user's words; empty when it reads (and, with
    // `mayorACero`, is above zero).
    static QString motivoDeRechazo(const QString &texto, bool mayorACero = false);
    // The longest leading part of `texto` made of digits, at most one "." or "," and at most two
    // digits after it ("12a" -> "12", "10.555" -> "10.55", "1,2,3" -> "1,2", "a1" -> "").
    static QString filtrar(const QString &texto);
};
