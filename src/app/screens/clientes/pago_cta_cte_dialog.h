#pragma once

// The modal dialog "Registrar pago" of a current account (a customer's or a supplier's), given
// the balance owed in cents: the amount ("Monto", "$ "), the payment method (cash at first, card,
// transfer or Mercado Pago, as chips) and an optional note. "Registrar" answers them once the
// amount is above 0 and not above the balance; otherwise it stays open with "Ingresá un monto
// válido." or "El monto no puede superar el saldo adeudado." in red, until the next try.
// "Cancelar" answers none. The dialog only collects and checks: the caller sends the payment.
// Children by object name: "monto", "formaPago", "nota", "error", "cancelar", "registrar".

#include "core/widgets/form_dialog.h"

#include <functional>
#include <optional>

class AppTextField;
class CampoMonto;
class FormaPagoSelector;
class QLabel;

struct PagoCtaCte {
    QString formaPago;           // "efectivo", "tarjeta", "transferencia" or "mercado_pago"
    qint64 monto = 0;            // cents, above 0
    std::optional<QString> nota; // trimmed; none when empty
    bool operator==(const PagoCtaCte &) const = default;
};

class PagoCtaCteDialog : public FormDialog {
    Q_OBJECT
public:
    using Respuesta = std::function<void(std::optional<PagoCtaCte>)>;

    // Opens the dialog over the window of `parent` and deletes it when closed. `respuesta` runs
    // once, when it closes.
    static PagoCtaCteDialog *abrir(QWidget *parent, qint64 saldo, Respuesta respuesta);

    explicit PagoCtaCteDialog(qint64 saldo, QWidget *parent = nullptr);

    const std::optional<PagoCtaCte> &resultado() const { return resultado_; }
    QString error() const;

protected:
    void confirmar() override;

private:
    qint64 saldo_;
    QString formaPago_;
    CampoMonto *monto_;
    FormaPagoSelector *selector_;
    AppTextField *nota_;
    QLabel *error_;
    std::optional<PagoCtaCte> resultado_;
};
