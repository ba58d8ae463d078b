#include "screens/ventas/efectivo_pago_dialog.h"

#include "core/formato/dinero.h"
#include "core/widgets/app_text_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace efectivo_pago {

QString filtrarMonto(const QString &texto) {
    static const QRegularExpression prefijoValido(QStringLiteral("^\\d*[.,]?\\d{0,2}"));
    const auto match = prefijoValido.match(texto);
    return match.hasMatch() ? match.captured(0) : QString();
}

std::optional<qint64> centavosDe(const QString &filtrado) {
    // Thirteen whole digits are far beyond any cash handed over; more counts as no amount.
    constexpr int maxDigitosEnteros = 13;
    QString texto = filtrado;
    texto.replace(u',', u'.');
    const auto punto = texto.indexOf(u'.');
    const QString enteros = punto < 0 ? texto : texto.left(punto);
    const QString decimales = punto < 0 ? QString() : texto.mid(punto + 1);
    if (enteros.isEmpty() && decimales.isEmpty()) return std::nullopt;
    if (enteros.size() > maxDigitosEnteros) return std::nullopt;
    return dinero::parsear(texto);
}

} // namespace efectivo_pago

namespace {
constexpr int anchoContenido = 320;
const char *const colorVuelto = "#1E9E6F";
const char *const colorFalta = "#E0505F";
} // namespace

EfectivoPagoDialog::EfectivoPagoDialog(qint64 montoCentavos, QWidget *parent)
    : QDialog(parent), monto_(montoCentavos) {
    setWindowTitle(QStringLiteral("Pago en efectivo"));
    setModal(true);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(16);

    auto *titulo = new QLabel(QStringLiteral("Pago en efectivo"), this);
    titulo->setStyleSheet(QStringLiteral("font-size: 22px;"));
    outer->addWidget(titulo);

    auto *contenido = new QWidget(this);
    contenido->setFixedWidth(anchoContenido);
    auto *col = new QVBoxLayout(contenido);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);

    auto *filaTotal = new QHBoxLayout;
    auto *total = new QLabel(QStringLiteral("Total"), contenido);
    auto *totalMonto = new QLabel(dinero::texto(monto_), contenido);
    total->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 16px;"));
    totalMonto->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 16px;"));
    filaTotal->addWidget(total);
    filaTotal->addStretch(1);
    filaTotal->addWidget(totalMonto);
    col->addLayout(filaTotal);

    campo_ = new AppTextField({.label = QStringLiteral("¿Con cuánto paga?"),
                               .keyboard = AppTextField::Keyboard::Number,
                               .prefix = QStringLiteral("$ ")},
                              contenido);
    col->addWidget(campo_);

    filaVuelto_ = new QWidget(contenido);
    auto *vueltoRow = new QHBoxLayout(filaVuelto_);
    vueltoRow->setContentsMargins(0, 0, 0, 0);
    auto *vueltoTitulo = new QLabel(QStringLiteral("Vuelto"), filaVuelto_);
    vuelto_ = new QLabel(filaVuelto_);
    const QString estiloVuelto = QStringLiteral("color: %1; font-weight: bold; font-size: 20px;").arg(colorVuelto);
    vueltoTitulo->setStyleSheet(estiloVuelto);
    vuelto_->setStyleSheet(estiloVuelto);
    vueltoRow->addWidget(vueltoTitulo);
    vueltoRow->addStretch(1);
    vueltoRow->addWidget(vuelto_);
    col->addWidget(filaVuelto_);

    falta_ = new QLabel(QStringLiteral("El monto no alcanza a cubrir el total."), contenido);
    falta_->setStyleSheet(QStringLiteral("color: %1;").arg(colorFalta));
    falta_->setWordWrap(true);
    col->addWidget(falta_);
    outer->addWidget(contenido);

    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    auto *cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setProperty("variant", QStringLiteral("text"));
    cancelar->setAutoDefault(false);
    confirmar_ = new QPushButton(QStringLiteral("Confirmar"), this);
    confirmar_->setProperty("variant", QStringLiteral("filled"));
    confirmar_->setAutoDefault(false);
    botones->addWidget(cancelar);
    botones->addWidget(confirmar_);
    outer->addLayout(botones);

    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirmar_, &QPushButton::clicked, this, [this] {
        if (puedeConfirmar()) accept();
    });
    connect(campo_->lineEdit(), &QLineEdit::textChanged, this, &EfectivoPagoDialog::alEditar);
    connect(campo_, &AppTextField::submitted, this, [this] {
        if (puedeConfirmar()) accept();
    });
    refrescar();
}

void EfectivoPagoDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    campo_->lineEdit()->setFocus(Qt::OtherFocusReason);
}

void EfectivoPagoDialog::alEditar(const QString &texto) {
    const QString filtrado = efectivo_pago::filtrarMonto(texto);
    if (filtrado != texto) {
        auto *edit = campo_->lineEdit();
        const int cursor = std::min<int>(edit->cursorPosition(), int(filtrado.size()));
        edit->setText(filtrado);
        edit->setCursorPosition(cursor);
    }
    pagado_ = efectivo_pago::centavosDe(filtrado);
    refrescar();
}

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

void EfectivoPagoDialog::refrescar() {
    const auto vuelto = vueltoCentavos();
    const bool falta = vuelto && *vuelto < 0;
    filaVuelto_->setVisible(!falta);
    falta_->setVisible(falta);
    vuelto_->setText(dinero::texto(vuelto.value_or(0)));
    confirmar_->setEnabled(puedeConfirmar());
}
