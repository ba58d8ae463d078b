#include "screens/caja/movimiento_dialog.h"

#include "core/theme/palette.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/campo_monto.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

// One half of the two-segment choice.
QPushButton *segmentoMovimiento(const QString &text, const QString &objectName, bool izquierda) {
    auto *b = new QPushButton(text);
    b->setObjectName(objectName);
    b->setCheckable(true);
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(40);
    const QString radio = izquierda ? QStringLiteral("border-top-left-radius: 20px; border-bottom-left-radius: 20px;")
                                    : QStringLiteral("border-top-right-radius: 20px; border-bottom-right-radius: 20px;");
    b->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %2;"
                                    " padding: 0px 16px; font-weight: 600; %3 }"
                                    "QPushButton:checked { background: %4; }")
                         .arg(palette::ink.name(), palette::muted.name(), radio,
                              palette::withOpacity(palette::primary, 0.16).name(QColor::HexArgb)));
    return b;
}

} // namespace

MovimientoDialog::MovimientoDialog(QWidget *parent)
    : FormDialog({.titulo = QStringLiteral("Registrar movimiento"), .confirmar = QStringLiteral("Confirmar")}, parent) {
    setObjectName(QStringLiteral("movimientoDialog"));

    ingreso_ = segmentoMovimiento(QStringLiteral("Ingreso"), QStringLiteral("ingreso"), true);
    auto *retiro = segmentoMovimiento(QStringLiteral("Retiro"), QStringLiteral("retiro"), false);
    auto *grupo = new QButtonGroup(this);
    grupo->setExclusive(true);
    grupo->addButton(ingreso_);
    grupo->addButton(retiro);
    ingreso_->setChecked(true);
    auto *segmentos = new QHBoxLayout;
    segmentos->setSpacing(0);
    segmentos->addWidget(ingreso_, 1);
    segmentos->addWidget(retiro, 1);

    monto_ = new CampoMonto(QStringLiteral("Monto"));
    monto_->setObjectName(QStringLiteral("monto"));
    motivo_ = new AppTextField({.label = QStringLiteral("Motivo (obligatorio)")});
    motivo_->setObjectName(QStringLiteral("motivo"));
    connect(motivo_, &AppTextField::submitted, this, [this] { confirmar(); });

    agregar(segmentos);
    agregar(monto_);
    agregar(motivo_);
}

MovimientoDialog *MovimientoDialog::abrir(QWidget *parent, Respuesta respuesta) {
    auto *dialog = new MovimientoDialog(parent);
    FormDialog::abrir(dialog, [dialog, respuesta = std::move(respuesta)](bool aceptado) {
        if (respuesta) respuesta(aceptado ? dialog->resultado_ : std::nullopt);
    });
    return dialog;
}

void MovimientoDialog::confirmar() {
    const std::optional<qint64> centavos = monto_->centavos();
    const QString nota = motivo_->text().trimmed();
    if (!centavos || *centavos <= 0 || nota.isEmpty()) return;
    resultado_ = MovimientoCaja{*centavos, nota,
                                ingreso_->isChecked() ? QStringLiteral("ingreso") : QStringLiteral("retiro")};
    accept();
}
