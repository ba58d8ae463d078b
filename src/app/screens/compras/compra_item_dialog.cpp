/*
 * Edits one purchase line through a quantity and a unit price, and yields a CompraItemDraft. The
 * constructor fills the fields; confirmar() reads both, stops at the first value it can't take,
 * and sets resultado_ just before accepting.
 */
#include "screens/compras/compra_item_dialog.h"

#include "core/formato/dinero.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/campo_monto.h"

#include <QRegularExpression>

namespace {

const QString kDemasiadoGrande = QStringLiteral("El número es demasiado grande.");
const QString kImporteDemasiadoGrande = QStringLiteral("El importe de la línea es demasiado grande.");

// Tells a well-formed number from other text, so a failed read can be reported as too large. "12",
// "12," and "+.5" match; "-3" and "1.2.3" don't.
bool pareceNumeroPositivo(const QString &texto) {
    static const QRegularExpression numero(QStringLiteral("^\\+?\\d+([.,]\\d*)?$|^\\+?[.,]\\d+$"));
    return numero.match(texto).hasMatch();
}

} // namespace

// Drops the one-character currency sign: 1250 gives "$12.50", then "12.50".
QString CompraItemDialog::pesosConPunto(qint64 centavos) { return dinero::texto(centavos).mid(1); }

// The title can read articulo because the base is initialized before articulo_ takes it by move;
// the body must use articulo_.
CompraItemDialog::CompraItemDialog(ArticuloModel articulo, std::optional<CompraItemDraft> inicial, qint64 margen,
                                   QWidget *parent)
    : FormDialog({.titulo = articulo.descripcion, .confirmar = QStringLiteral("Agregar"),
                  .nombreConfirmar = QStringLiteral("agregar"), .confirmarRelleno = true, .anchoMinimo = 0,
                  .espaciado = 14},
                 parent),
      articulo_(std::move(articulo)), margen_(margen) {
    cantidad_ = new AppTextField({.label = QStringLiteral("Cantidad"), .keyboard = AppTextField::Keyboard::Number});
    cantidad_->setObjectName(QStringLiteral("cantidad"));
    cantidad_->setText(inicial ? QString::number(inicial->cantidad) : QStringLiteral("1"));
    cantidad_->setMinimumWidth(300);
    precio_ = new CampoMonto(QStringLiteral("Precio unitario"));
    precio_->setObjectName(QStringLiteral("precio"));
    precio_->setText(pesosConPunto(inicial ? inicial->precioUnitario : articulo_.precioCosto));
    agregar(cantidad_);
    agregar(precio_);
    enfocarAlAbrir(cantidad_);
}

void CompraItemDialog::confirmar() {
    cantidad_->setErrorText({});
    precio_->setErrorText({});
    const QString textoCantidad = cantidad_->text().trimmed();
    bool ok = false;
    const qint64 cantidad = textoCantidad.toLongLong(&ok, 10);
    // The conversion fails for text and for overflow alike. The pattern separates them: twenty
    // nines get the message, "abc" gets none.
    if (!ok) {
        static const QRegularExpression entero(QStringLiteral("^\\+?\\d+$"));
        if (entero.match(textoCantidad).hasMatch()) cantidad_->setErrorText(kDemasiadoGrande);
        return;
    }
    const QString textoPrecio = precio_->text().trimmed();
    const std::optional<qint64> precio = CampoMonto::leer(textoPrecio);
    if (!precio) {
        if (pareceNumeroPositivo(textoPrecio)) precio_->setErrorText(kDemasiadoGrande);
        return;
    }
    if (cantidad <= 0) return;
    qint64 importe = 0;
    // The overflow test runs first, so importe is compared only when valid. With margen_ at 3000,
    // 3 units at 1250 make 3750 and are refused.
    if (__builtin_mul_overflow(cantidad, *precio, &importe) || importe > margen_) {
        precio_->setErrorText(kImporteDemasiadoGrande);
        return;
    }
    // Set before accept(), so code that reacts to the closing finds the line.
    resultado_ = CompraItemDraft{articulo_, cantidad, *precio};
    accept();
}
