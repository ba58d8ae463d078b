#pragma once

#include <QDialog>

#include <optional>

class AppTextField;
class QLabel;
class QPushButton;
class QWidget;

// The cash tender dialog: the cashier types what the customer hands over and sees the change.
// Accepted (true) only when the cash covers the amount due; any other close gives no result.
// Nothing typed here leaves the dialog.
class EfectivoPagoDialog : public QDialog {
    Q_OBJECT
public:
    explicit EfectivoPagoDialog(qint64 montoCentavos, QWidget *parent = nullptr);

    // true after "Confirmar", none otherwise.
    std::optional<bool> resultado() const;

    std::optional<qint64> pagadoCentavos() const { return pagado_; }
    std::optional<qint64> vueltoCentavos() const;
    bool puedeConfirmar() const;

    AppTextField *campoMonto() const { return campo_; }
    QPushButton *botonConfirmar() const { return confirmar_; }
    QLabel *lineaVuelto() const { return vuelto_; }
    QLabel *lineaFalta() const { return falta_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void alEditar(const QString &texto);
    void refrescar();

    qint64 monto_;
    std::optional<qint64> pagado_;
    AppTextField *campo_;
    QWidget *filaVuelto_;
    QLabel *vuelto_;
    QLabel *falta_;
    QPushButton *confirmar_;
};

namespace efectivo_pago {

// Keeps the longest leading part of `texto` made of digits, at most one "." or "," and at most
// two digits after it ("12a" -> "12", "10.555" -> "10.55", "1,2,3" -> "1,2", "a1" -> "").
QString filtrarMonto(const QString &texto);

// Cents of a filtered amount; none when there is no number (empty or a lone separator) or when
// it is too large to be a sum of money.
std::optional<qint64> centavosDe(const QString &filtrado);

} // namespace efectivo_pago
