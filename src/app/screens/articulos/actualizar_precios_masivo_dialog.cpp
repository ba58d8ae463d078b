/*
 * Collects a bulk price change and hands it to the caller when the dialog closes. Confirming
 * parses the value first; only a valid one fills the stored result and accepts the dialog, and the
 * closing callback then reads that result. Invalid input leaves the dialog open with nothing
 * stored.
 */
#include "screens/articulos/actualizar_precios_masivo_dialog.h"

#include "core/widgets/app_text_field.h"
#include "core/widgets/campo_con_etiqueta.h"
#include "core/widgets/plain_label.h"

#include <QComboBox>

#include <limits>

ActualizarPreciosMasivoDialog::ActualizarPreciosMasivoDialog(QWidget *parent)
    : FormDialog({.titulo = QStringLiteral("Actualizar precios masivo"),
                  .confirmar = QStringLiteral("Aplicar"),
                  .nombreConfirmar = QStringLiteral("aplicar"),
                  .anchoMinimo = 420,
                  .espaciado = 12},
                 parent) {
    setObjectName(QStringLiteral("actualizarPreciosMasivoDialog"));
    auto *nota = new PlainLabel(QStringLiteral("Sin marca ni rubro se aplica a todo el catálogo."));
    nota->setWordWrap(true);
    nota->setProperty("role", QStringLiteral("muted"));
    nota->setStyleSheet(QStringLiteral("font-size: 12px;"));

    marca_ = new AppTextField({.label = QStringLiteral("Marca (opcional)")});
    marca_->setObjectName(QStringLiteral("marca"));
    rubro_ = new AppTextField({.label = QStringLiteral("Rubro (opcional)")});
    rubro_->setObjectName(QStringLiteral("rubro"));

    campo_ = new QComboBox;
    campo_->setObjectName(QStringLiteral("campo"));
    // The second argument is the item's data, the code that confirmar() puts in the answer; the
    // visible text can change without touching it. The first item added is the one selected at
    // start, here "precio_venta".
    campo_->addItem(QStringLiteral("Precio de venta"), QStringLiteral("precio_venta"));
    campo_->addItem(QStringLiteral("Precio de costo"), QStringLiteral("precio_costo"));
    tipo_ = new QComboBox;
    tipo_->setObjectName(QStringLiteral("tipo"));
    // leerValor() compares against "monto", so these codes and that check must change together.
    tipo_->addItem(QStringLiteral("Porcentaje (%)"), QStringLiteral("porcentaje"));
    tipo_->addItem(QStringLiteral("Monto fijo ($)"), QStringLiteral("monto"));

    valor_ = new AppTextField({.label = QStringLiteral("Valor"),
                               .keyboard = AppTextField::Keyboard::Number,
                               .hint = QStringLiteral("Ej: 10 para +10%, -10 para -10%")});
    valor_->setObjectName(QStringLiteral("valor"));
    // Submitting the field takes the same path as the confirm button, with the same validation.
    connect(valor_, &AppTextField::submitted, this, [this] { confirmar(); });

    agregar(nota);
    agregar(marca_);
    agregar(rubro_);
    agregar(campo_con_etiqueta::envolver(QStringLiteral("Campo"), campo_));
    agregar(campo_con_etiqueta::envolver(QStringLiteral("Tipo"), tipo_));
    agregar(valor_);
    enfocarAlAbrir(valor_);
}

ActualizarPreciosMasivoDialog *ActualizarPreciosMasivoDialog::abrir(QWidget *parent, Respuesta respuesta) {
    auto *dialog = new ActualizarPreciosMasivoDialog(parent);
    FormDialog::abrir(dialog, [dialog, respuesta = std::move(respuesta)](bool aceptado) {
        // The answer is read out of the dialog, so this must run while the dialog still exists.
        // Closing without accepting gives none.
        if (respuesta) respuesta(aceptado ? dialog->resultado_ : std::nullopt);
    });
    return dialog;
}

// " -10 " as "porcentaje" gives -10, and "250" as "monto" gives 25000. Empty text, "1.5", "10%"
// and "0" give none.
std::optional<qint64> ActualizarPreciosMasivoDialog::leerValor(const QString &texto, const QString &tipo) {
    bool ok = false;
    const qint64 valor = texto.trimmed().toLongLong(&ok);
    if (!ok || valor == 0) return std::nullopt;
    if (tipo != QLatin1String("monto")) return valor;
    // The largest number of pesos whose cents still fit: 9223372036854775807 / 100 =
    // 92233720368547758. The check has to come before the multiplication, because signed overflow
    // is undefined.
    constexpr qint64 limite = std::numeric_limits<qint64>::max() / 100;
    if (valor > limite || valor < -limite) return std::nullopt;
    return valor * 100;
}

void ActualizarPreciosMasivoDialog::confirmar() {
    const QString tipo = tipo_->currentData().toString();
    const std::optional<qint64> valor = leerValor(valor_->text(), tipo);
    if (!valor) return;
    // A blank brand or category becomes none, not an empty string, so that it means no
    // restriction.
    const auto opcional = [](const QString &t) {
        const QString recortado = t.trimmed();
        return recortado.isEmpty() ? std::nullopt : std::optional<QString>(recortado);
    };
    // Set before accept(), since closing runs the callback that reads it.
    resultado_ = PreciosMasivos{campo_->currentData().toString(), opcional(marca_->text()), opcional(rubro_->text()),
                                tipo, *valor};
    accept();
}
