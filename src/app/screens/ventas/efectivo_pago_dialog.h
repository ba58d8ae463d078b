#pragma once

#include "core/widgets/form_dialog.h"

#include <optional>

class CampoMonto;
class QLabel;
class QPushButton;
class QWidget;

// The cash tender dialog: the cashier types what the customer hands over and sees the change.
// Accepted (true) only when the cash covers the amount due; any other close gives no result.
// Nothing typed here leaves the dialog.
class EfectivoPagoDialog : public FormDialog {
public:
    explicit EfectivoPagoDialog(qint64 montoCentavos, QWidget *parent = nullptr);

    // true after "Confirmar", none otherwise.
    std::optional<bool> resultado() const;

    std::optional<qint64> pagadoCentavos() const { return pagado_; }
    std::optional<qint64> vueltoCentavos() const;
    bool puedeConfirmar() const;

    CampoMonto *campoMonto() const { return campo_; }
    QLabel *lineaVuelto() const { return vuelto_; }
    QLabel *lineaFalta() const { return falta_; }

protected:
    void confirmar() override;

private:
    void refrescar();

    qint64 monto_;
    std::optional<qint64> pagado_;
    CampoMonto *campo_;
    QWidget *filaVuelto_;
    QLabel *vuelto_;
    QLabel *falta_;
};
