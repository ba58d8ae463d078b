/*
 * Asks for a stock adjustment and answers it as one signed quantity with its reason. Confirming
 * checks both fields, stores the result and only then accepts, because the closing callback reads
 * the stored result from the dialog.
 */
#include "screens/articulos/ajustar_stock_dialog.h"

#include "core/widgets/app_text_field.h"
#include "core/widgets/selector_segmentado.h"

AjustarStockDialog::AjustarStockDialog(QWidget *parent)
    : FormDialog({.titulo = QStringLiteral("Ajustar stock"), .confirmar = QStringLiteral("Confirmar")}, parent) {
    setObjectName(QStringLiteral("ajustarStockDialog"));
    sentido_ = new SelectorSegmentado({{QStringLiteral("entrada"), QStringLiteral("Entrada")},
                                       {QStringLiteral("salida"), QStringLiteral("Salida")}});
    cantidad_ = new AppTextField({.label = QStringLiteral("Cantidad"), .keyboard = AppTextField::Keyboard::Number});
    cantidad_->setObjectName(QStringLiteral("cantidad"));
    motivo_ = new AppTextField({.label = QStringLiteral("Motivo (obligatorio)")});
    motivo_->setObjectName(QStringLiteral("motivo"));
    connect(motivo_, &AppTextField::submitted, this, [this] { confirmar(); });
    agregar(sentido_);
    agregar(cantidad_);
    agregar(motivo_);
    enfocarAlAbrir(cantidad_);
}

AjustarStockDialog *AjustarStockDialog::abrir(QWidget *parent, Respuesta respuesta) {
    auto *dialog = new AjustarStockDialog(parent);
    FormDialog::abrir(dialog, [dialog, respuesta = std::move(respuesta)](bool aceptado) {
        // Runs while the dialog still exists, as it reads its member; a dismissal gives none.
        if (respuesta) respuesta(aceptado ? dialog->resultado_ : std::nullopt);
    });
    return dialog;
}

void AjustarStockDialog::confirmar() {
    bool ok = false;
    const qint64 cantidad = cantidad_->text().trimmed().toLongLong(&ok);
    const QString nota = motivo_->text().trimmed();
    // Text that is not a whole number, as well as 0 or a negative, is refused: the sign comes from
    // the selector alone.
    if (!ok || cantidad <= 0 || nota.isEmpty()) return;
    // 5 with "salida" gives -5, with "entrada" 5. The quantity is above 0 here, so negating it
    // cannot overflow.
    resultado_ = AjusteStock{sentido_->valor() == QLatin1String("salida") ? -cantidad : cantidad, nota};
    accept();
}
