#include "core/widgets/campo_monto.h"

#include "core/formato/dinero.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace {
// 10^13 pesos: thirteen whole digits are far beyond any amount typed at a desk.
constexpr qint64 centavosDemasiados = 1'000'000'000'000'000;
} // namespace

CampoMonto::CampoMonto(const QString &label, QWidget *parent)
    : AppTextField({.label = label, .keyboard = Keyboard::Number, .prefix = QStringLiteral("$ ")}, parent) {}

void CampoMonto::filtrarAlTipear() {
    connect(lineEdit(), &QLineEdit::textChanged, this, [this](const QString &texto) {
        const QString filtrado = filtrar(texto);
        if (filtrado == texto) return;
        QLineEdit *edit = lineEdit();
        const int cursor = std::min<int>(edit->cursorPosition(), int(filtrado.size()));
        edit->setText(filtrado);
        edit->setCursorPosition(cursor);
    });
}

std::optional<qint64> CampoMonto::centavos() const { return leer(text()); }

std::optional<qint64> CampoMonto::leer(const QString &texto) {
    const std::optional<qint64> centavos = dinero::parsear(texto);
    if (!centavos || *centavos < 0 || *centavos >= centavosDemasiados) return std::nullopt;
    return centavos;
}

QString CampoMonto::filtrar(const QString &texto) {
    static const QRegularExpression prefijoValido(QStringLiteral("^\\d*[.,]?\\d{0,2}"));
    const auto match = prefijoValido.match(texto);
    return match.hasMatch() ? match.captured(0) : QString();
}
