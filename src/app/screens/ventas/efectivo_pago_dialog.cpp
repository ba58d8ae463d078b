/*
 * Asks for the cash received and works out the change in whole centavos. Each edit of the field
 * stores the parsed amount and calls refrescar, which switches between the change row and the
 * shortfall line and enables the confirm button. The same test, puedeConfirmar, guards the button
 * and the submit path, so the two cannot disagree.
 */
#include "screens/ventas/efectivo_pago_dialog.h"

#include "core/formato/dinero.h"
#include "core/widgets/campo_monto.h"
#include "core/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int anchoContenido = 320;
const char *const colorVuelto = "#1E9E6F";
const char *const colorFalta = "#E0505F";
} // namespace

EfectivoPagoDialog::EfectivoPagoDialog(qint64 montoCentavos, QWidget *parent)
    : FormDialog({.titulo = QStringLiteral("Pago en efectivo"), .confirmar = QStringLiteral("Confirmar"),
                  .confirmarRelleno = true, .anchoMinimo = 0},
                 parent),
      monto_(montoCentavos) {
    auto *contenido = new QWidget(this);
    contenido->setFixedWidth(anchoContenido);
    auto *col = new QVBoxLayout(contenido);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    auto *filaTotal = new QHBoxLayout;
    auto *total = new PlainLabel(QStringLiteral("Total"), contenido);
    auto *totalMonto = new PlainLabel(dinero::texto(monto_), contenido);
    total->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 16px;"));
    totalMonto->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 16px;"));
    filaTotal->addWidget(total);
    filaTotal->addStretch(1);
    filaTotal->addWidget(totalMonto);
    col->addLayout(filaTotal);

    // Anything but an amount is dropped as it is typed.
    campo_ = new CampoMonto(QStringLiteral("¿Con cuánto paga?"), contenido);
    campo_->setObjectName(QStringLiteral("monto"));
    campo_->filtrarAlTipear();
    col->addWidget(campo_);

    filaVuelto_ = new QWidget(contenido);
    auto *vueltoRow = new QHBoxLayout(filaVuelto_);
    vueltoRow->setContentsMargins(0, 0, 0, 0);
    auto *vueltoTitulo = new PlainLabel(QStringLiteral("Vuelto"), filaVuelto_);
    vuelto_ = new PlainLabel(filaVuelto_);
    const QString estiloVuelto = QStringLiteral("color: %1; font-weight: bold; font-size: 20px;").arg(colorVuelto);
    vueltoTitulo->setStyleSheet(estiloVuelto);
    vuelto_->setStyleSheet(estiloVuelto);
    vueltoRow->addWidget(vueltoTitulo);
    vueltoRow->addStretch(1);
    vueltoRow->addWidget(vuelto_);
    col->addWidget(filaVuelto_);

    falta_ = new PlainLabel(QStringLiteral("El monto no alcanza a cubrir el total."), contenido);
    falta_->setStyleSheet(QStringLiteral("color: %1;").arg(colorFalta));
    falta_->setWordWrap(true);
    col->addWidget(falta_);
    agregar(contenido);
    enfocarAlAbrir(campo_);

    // The parsed amount is stored before the refresh, which reads it through vueltoCentavos.
    connect(campo_->lineEdit(), &QLineEdit::textChanged, this, [this] {
        pagado_ = campo_->centavos();
        refrescar();
    });
    connect(campo_, &AppTextField::submitted, this, [this] { confirmar(); });
    // Sets the opening state: nothing is typed yet, so the change row shows zero, the shortfall
    // line is hidden and the button is disabled.
    refrescar();
}

void EfectivoPagoDialog::confirmar() {
    // Submitting from the field does not pass through the button, so its disabled state is no
    // protection here and the amount is tested again.
    if (puedeConfirmar()) accept();
}

// None means no amount could be read, which differs from zero, the exact payment. A negative value
// is the shortfall: with 150050 due, 200000 gives 49950 and 150000 gives -50.
std::optional<qint64> EfectivoPagoDialog::vueltoCentavos() const {
    if (!pagado_) return std::nullopt;
    return *pagado_ - monto_;
}

bool EfectivoPagoDialog::puedeConfirmar() const {
    const auto vuelto = vueltoCentavos();
    return vuelto && *vuelto >= 0;
}

std::optional<bool> EfectivoPagoDialog::resultado() const {
    if (result() == QDialog::Accepted) return true;
    return std::nullopt;
}

// Without an amount neither a shortfall nor a real change exists: the row shows zero, yet
// confirming stays disabled because puedeConfirmar needs a value.
void EfectivoPagoDialog::refrescar() {
    const auto vuelto = vueltoCentavos();
    const bool falta = vuelto && *vuelto < 0;
    filaVuelto_->setVisible(!falta);
    falta_->setVisible(falta);
    vuelto_->setText(dinero::texto(vuelto.value_or(0)));
    botonConfirmar()->setEnabled(puedeConfirmar());
}
