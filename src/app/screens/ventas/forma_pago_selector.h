#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QButtonGroup;

namespace forma_pago_selector {

// The payment-method codes, in the order every picker offers them.
inline const QString efectivo = QStringLiteral("efectivo");
inline const QString tarjeta = QStringLiteral("tarjeta");
inline const QString transferencia = QStringLiteral("transferencia");
inline const QString mercadoPago = QStringLiteral("mercado_pago");
inline const QString cuentaCorriente = QStringLiteral("cuenta_corriente");

// "Efectivo", "Mercado Pago", ...; a code outside the table is shown as it is.
QString etiquetaFormaPago(const QString &codigo);

} // namespace forma_pago_selector

// The payment-method picker. It holds no choice of its own: the caller keeps the selected code
// and passes it back with setSeleccionado. Up to three methods, or a wide window (700 or more)
// without `compacto`, give a segmented button; otherwise wrapping chips.
class FormaPagoSelector : public QWidget {
    Q_OBJECT
public:
    using OnChanged = std::function<void(const QString &codigo)>;

    FormaPagoSelector(QString seleccionado, OnChanged onChanged, QStringList codigos, bool compacto = false,
                      QWidget *parent = nullptr);

    void setSeleccionado(const QString &codigo);
    QString seleccionado() const { return seleccionado_; }
    bool compacto() const { return compacto_; }
    // True while the chip form is shown (for tests and callers that lay out around it).
    bool muestraChips() const { return chips_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool debeMostrarChips() const;
    void construir();

    QString seleccionado_;
    OnChanged onChanged_;
    QStringList codigos_;
    bool compacto_;
    bool chips_ = false;
    bool built_ = false;
    QWidget *window_ = nullptr;
    QWidget *content_ = nullptr;
};
