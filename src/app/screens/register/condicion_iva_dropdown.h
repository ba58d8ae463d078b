#pragma once

#include "models/tenant_registration_data.h"

#include <QWidget>

#include <functional>
#include <optional>

class AppTextField;
class QMenu;

// The drop-down field "Condición frente al IVA": the three VAT statuses by their labels, in
// order; the error text, when given, under it. Opens on a click, Space, Enter or Down.
class CondicionIvaDropdown : public QWidget {
public:
    using OnChanged = std::function<void(CondicionIva)>;

    explicit CondicionIvaDropdown(std::optional<CondicionIva> value = std::nullopt, OnChanged onChanged = {},
                                  const QString &errorText = {}, QWidget *parent = nullptr);

    // "Monotributista", "Responsable Inscripto", "Exento".
    static QString etiqueta(CondicionIva value);

    std::optional<CondicionIva> value() const { return value_; }
    void setValue(std::optional<CondicionIva> value);
    void setErrorText(const QString &text);
    QString errorText() const;
    // The list of the three values (shown when opened).
    QMenu *menu() const { return menu_; }
    void abrir();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void elegir(CondicionIva value);

    AppTextField *field_;
    QMenu *menu_;
    std::optional<CondicionIva> value_;
    OnChanged onChanged_;
};
