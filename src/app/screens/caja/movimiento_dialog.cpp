#include "screens/caja/movimiento_dialog.h"

#include "core/theme/palette.h"
#include "core/widgets/app_text_field.h"
#include "screens/caja/caja_campos.h"

#include <QButtonGroup>
#include <QLabel>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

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

MovimientoDialog::MovimientoDialog(QWidget *parent, Respuesta respuesta)
    : QDialog(parent), respuesta_(std::move(respuesta)) {
    setObjectName(QStringLiteral("movimientoDialog"));
    setWindowTitle(QStringLiteral("Registrar movimiento"));
    setMinimumWidth(380);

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

    monto_ = caja_campos::campoMonto(QStringLiteral("Monto"), QStringLiteral("monto"));
    motivo_ = new AppTextField({.label = QStringLiteral("Motivo (obligatorio)")});
    motivo_->setObjectName(QStringLiteral("motivo"));
    connect(motivo_, &AppTextField::submitted, this, [this] { confirmar(); });

    auto *cancelar = caja_campos::botonDialogo(QStringLiteral("Cancelar"), QStringLiteral("cancelar"));
    auto *confirmar = caja_campos::botonDialogo(QStringLiteral("Confirmar"), QStringLiteral("confirmar"));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirmar, &QPushButton::clicked, this, [this] { this->confirmar(); });

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(24, 24, 24, 16);
    v->setSpacing(16);
    v->addWidget(caja_campos::tituloDialogo(QStringLiteral("Registrar movimiento")));
    v->addLayout(segmentos);
    v->addWidget(monto_);
    v->addWidget(motivo_);
    v->addLayout(caja_campos::filaBotones(cancelar, confirmar));

    caja_campos::alTerminar(this, windowTitle(), [this](bool accepted) {
        if (respuesta_) respuesta_(accepted ? resultado_ : std::nullopt);
    });
}

MovimientoDialog *MovimientoDialog::abrir(QWidget *parent, Respuesta respuesta) {
    auto *dialog = new MovimientoDialog(parent, std::move(respuesta));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return dialog;
}

void MovimientoDialog::confirmar() {
    const std::optional<qint64> centavos = caja_campos::leerMonto(monto_->text());
    const QString nota = motivo_->text().trimmed();
    if (!centavos || *centavos <= 0 || nota.isEmpty()) return;
    resultado_ = MovimientoCaja{*centavos, nota,
                                ingreso_->isChecked() ? QStringLiteral("ingreso") : QStringLiteral("retiro")};
    accept();
}
