/*
 * Turns typed text into whole cents and explains in words why a text is refused. Reading and
 * explaining both start from dinero::parsear and apply the same bounds, so a change to one must be
 * made in the other. Filtering while typing is separate and opt-in: it trims the text in the field
 * itself, before anything reads it.
 */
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
        // setText below emits textChanged again and re-enters this lambda. Filtering already
        // filtered text changes nothing, so the inner call returns here and the recursion ends.
        if (filtrado == texto) return;
        QLineEdit *edit = lineEdit();
        // Read before setText, which moves the cursor to the end, and capped because the filtered
        // text may be shorter.
        const int cursor = std::min<int>(edit->cursorPosition(), int(filtrado.size()));
        edit->setText(filtrado);
        edit->setCursorPosition(cursor);
    });
}

std::optional<qint64> CampoMonto::centavos() const { return leer(text()); }

std::optional<qint64> CampoMonto::validar(bool mayorACero) {
    const QString motivo = motivoDeRechazo(text(), mayorACero);
    setErrorText(motivo);
    if (!motivo.isEmpty()) return std::nullopt;
    // Reads the text a second time; an empty reason means that the same parse and bounds have just
    // passed.
    return centavos();
}

QString CampoMonto::motivoDeRechazo(const QString &texto, bool mayorACero) {
    if (texto.trimmed().isEmpty()) return QStringLiteral("Ingresá un monto.");
    const std::optional<qint64> centavos = dinero::parsear(texto);
    if (!centavos) {
        // Tells apart two refusals by parsear: a text shaped like one number, such as "12,", ".5"
        // or a very long run of digits, is reported as too large, and any other as not a number.
        static const QRegularExpression soloCifras(QStringLiteral("^\\s*[-+]?(\\d+[.,]?\\d*|[.,]\\d+)\\s*$"));
        return soloCifras.match(texto).hasMatch()
                   ? QStringLiteral("El monto es demasiado grande.")
                   : QStringLiteral("Ingresá solo números, con coma o punto para los centavos.");
    }
    if (*centavos < 0) return QStringLiteral("El monto no puede ser negativo.");
    // The limit itself is refused: 9999999999999,99 pesos is one cent below it and passes,
    // 10000000000000 does not.
    if (*centavos >= centavosDemasiados) return QStringLiteral("El monto es demasiado grande.");
    if (mayorACero && *centavos == 0) return QStringLiteral("El monto tiene que ser mayor a cero.");
    return {};
}

std::optional<qint64> CampoMonto::leer(const QString &texto) {
    const std::optional<qint64> centavos = dinero::parsear(texto);
    if (!centavos || *centavos < 0 || *centavos >= centavosDemasiados) return std::nullopt;
    return centavos;
}

QString CampoMonto::filtrar(const QString &texto) {
    // Anchored at the start only and with every part optional, so it matches any text, if need be
    // with an empty capture. In "10.555" it takes "10", "." and "55" and leaves the last 5.
    static const QRegularExpression prefijoValido(QStringLiteral("^\\d*[.,]?\\d{0,2}"));
    const auto match = prefijoValido.match(texto);
    return match.hasMatch() ? match.captured(0) : QString();
}
