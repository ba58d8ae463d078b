/*
 * Edits one quote line on the dialog's own copy. The constructor fills the two fields from it,
 * confirmar() parses and checks them, and a confirmed dialog gives the changed copy to the
 * callback passed to abrir().
 */
#include "screens/presupuestos/linea_presupuesto_dialog.h"

#include "core/formato/formato.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/campo_con_etiqueta.h"

#include <QLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>

using presupuesto_form_screen::Linea;

// The base is built before the members, so the title is read from linea before the move into
// linea_.
LineaPresupuestoDialog::LineaPresupuestoDialog(QWidget *parent, Linea linea, bool nueva)
    : FormDialog({.titulo = linea.descripcion,
                  .confirmar = nueva ? QStringLiteral("Agregar") : QStringLiteral("Listo"),
                  .confirmarRelleno = true,
                  .anchoMinimo = 340,
                  .espaciado = 14},
                 parent),
      linea_(std::move(linea)) {
    setObjectName(QStringLiteral("lineaPresupuestoDialog"));
    setFixedWidth(340);
    cantidad_ = new AppTextField({.label = QStringLiteral("Cantidad"), .keyboard = AppTextField::Keyboard::Number});
    cantidad_->setObjectName(QStringLiteral("cantidad"));
    cantidad_->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), cantidad_));
    cantidad_->setText(QString::number(linea_.cantidad));
    agregar(cantidad_);

    precio_ = new AppTextField({.label = QStringLiteral("Precio unitario"),
                                .keyboard = AppTextField::Keyboard::Number,
                                .prefix = QStringLiteral("$ ")});
    precio_->setObjectName(QStringLiteral("precio"));
    // The pattern limits the characters, not their order: "1,,2" can be typed, and confirmar()
    // leaves the judgement to centavos().
    precio_->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), precio_));
    precio_->setText(presupuesto_form_screen::numero(linea_.precio));
    connect(precio_, &AppTextField::submitted, this, [this] { confirmar(); });
    agregar(precio_);
    // The list price is in centavos: 123450 is shown as 1234.50 pesos.
    auto *deLista =
        campo_con_etiqueta::ayuda(QStringLiteral("De lista: ") + formato::pesos(static_cast<double>(linea_.precioLista) / 100.0));
    deLista->setObjectName(QStringLiteral("deLista"));
    agregar(deLista);

    enfocarAlAbrir(cantidad_);
}

LineaPresupuestoDialog *LineaPresupuestoDialog::abrir(QWidget *parent, Linea linea, bool nueva,
                                                      std::function<void(std::optional<Linea>)> respuesta) {
    auto *dialog = new LineaPresupuestoDialog(parent, std::move(linea), nueva);
    // The answer copies linea_ out of the dialog, so the dialog must still exist when it runs.
    FormDialog::abrir(dialog, [dialog, respuesta = std::move(respuesta)](bool aceptado) {
        respuesta(aceptado ? std::optional<Linea>(dialog->linea_) : std::nullopt);
    });
    return dialog;
}

void LineaPresupuestoDialog::confirmar() {
    bool ok = false;
    qint64 cantidad = cantidad_->text().trimmed().toLongLong(&ok);
    // An empty field or a number beyond 64 bits does not parse and counts as 0, so it gets the
    // quantity message.
    if (!ok) cantidad = 0;
    const std::optional<qint64> precio = presupuesto_form_screen::centavos(precio_->text());
    qint64 importe = 0;
    // Without a price the product is not tried. One of 100000 centavos times a quantity of 10^15
    // gives 10^20, beyond the 9.2 * 10^18 of a qint64, and is refused.
    const bool cabe = precio && !__builtin_mul_overflow(*precio, cantidad, &importe);
    if (cantidad < 1 || !cabe) {
        precio_->setErrorText(cantidad < 1 ? QStringLiteral("La cantidad tiene que ser 1 o más.")
                                           : QStringLiteral("Revisá el precio."));
        // Room for the error under the field, now that the field asks for it.
        if (layout()) layout()->activate();
        adjustSize();
        return;
    }
    // The copy changes only after both checks, so a refused confirmation leaves the line as it
    // was.
    linea_.cantidad = cantidad;
    linea_.precio = *precio;
    accept();
}
