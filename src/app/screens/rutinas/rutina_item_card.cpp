/*
 * Shows one exercise of the day being edited and reports what the user does to it through the
 * callbacks in acciones_. The card works on its own copy, borrador_: each change of text is
 * written there and then passed on as a whole draft. Moves and removal are only requested, by
 * serial; the owner changes the list and afterwards calls setLugar() to say which arrows still
 * make sense.
 */
#include "screens/rutinas/rutina_item_card.h"

#include "core/catalogo/ejercicios.h"
#include "core/theme/palette.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/plain_label.h"
#include "screens/rutinas/ejercicio_imagen.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// An `ancho` of 0 leaves the width to the layout, as the instructions field needs to fill the
// card.
AppTextField *campoDeCard(const QString &etiqueta, const QString &pista, const QString &nombre, const QString &valor,
                          int ancho = 0) {
    auto *f = new AppTextField({.label = etiqueta, .hint = pista});
    f->setObjectName(nombre);
    f->setText(valor);
    if (ancho > 0) f->setFixedWidth(ancho);
    return f;
}

} // namespace

RutinaItemCard::RutinaItemCard(const BorradorDeEjercicio &borrador, Acciones acciones, QWidget *parent)
    : QWidget(parent), borrador_(borrador), acciones_(std::move(acciones)) {
    setObjectName(QStringLiteral("tarjetaEjercicio"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 10, 0, 10);
    v->setSpacing(10);

    auto *cabecera = new QHBoxLayout;
    cabecera->setSpacing(12);
    std::optional<QString> asset;
    // Only an exercise found in the built-in catalogue has an asset; for the others the picture
    // depends on ejercicioId and tieneImagen.
    if (const EjercicioBase *e = ejercicios::ejercicioBase(borrador_.codigo)) asset = e->imagen();
    auto *foto = new EjercicioImagen(
        {.asset = asset, .ejercicioId = borrador_.ejercicioId, .tieneImagen = borrador_.tieneImagen, .alto = 64});
    foto->setFixedWidth(96);
    cabecera->addWidget(foto);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto *nombre = new PlainLabel(borrador_.nombre);
    nombre->setObjectName(QStringLiteral("nombre"));
    nombre->setWordWrap(true);
    nombre->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 600;"));
    textos->addWidget(nombre);
    if (borrador_.grupo) {
        auto *grupo = new PlainLabel(*borrador_.grupo);
        grupo->setObjectName(QStringLiteral("grupo"));
        grupo->setProperty("role", QStringLiteral("muted"));
        textos->addWidget(grupo);
    }
    textos->addStretch(1);
    cabecera->addLayout(textos, 1);
    subir_ = new IconButton(QStringLiteral("arrow_upward"), palette::ink, QStringLiteral("Subir"));
    subir_->setObjectName(QStringLiteral("subir"));
    bajar_ = new IconButton(QStringLiteral("arrow_downward"), palette::ink, QStringLiteral("Bajar"));
    bajar_->setObjectName(QStringLiteral("bajar"));
    auto *quitar = new IconButton(QStringLiteral("close"), palette::ink, QStringLiteral("Quitar"));
    quitar->setObjectName(QStringLiteral("quitar"));
    // The handlers hold the serial rather than a position, so they still name the right entry
    // after the cards have been reordered.
    const int serial = borrador_.serial;
    // The step is relative: -1 is one place up, +1 one place down. Clicks call mover and quitar
    // without testing them, so whoever builds the card must supply both.
    connect(subir_, &QAbstractButton::clicked, this, [this, serial] { acciones_.mover(serial, -1); });
    connect(bajar_, &QAbstractButton::clicked, this, [this, serial] { acciones_.mover(serial, +1); });
    connect(quitar, &QAbstractButton::clicked, this, [this, serial] { acciones_.quitar(serial); });
    for (QWidget *b : {static_cast<QWidget *>(subir_), static_cast<QWidget *>(bajar_), static_cast<QWidget *>(quitar)})
        cabecera->addWidget(b, 0, Qt::AlignTop);
    v->addLayout(cabecera);

    auto *valores = new QWidget;
    auto *flujo = new FlowLayout(valores, 12);
    flujo->setContentsMargins(0, 0, 0, 0);
    auto *series = campoDeCard(QStringLiteral("Series"), QStringLiteral("4"), QStringLiteral("series"), borrador_.series, 130);
    series->setKeyboard(AppTextField::Keyboard::Number);
    // Digits only, and the pattern also accepts an empty text so the field can be cleared: "12"
    // can be typed, "10-12" cannot. The other fields stay free because they hold ranges and units.
    // The line edit owns the validator.
    series->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), series->lineEdit()));
    auto *repeticiones = campoDeCard(QStringLiteral("Repeticiones"), QStringLiteral("10-12"), QStringLiteral("repeticiones"),
                                     borrador_.repeticiones, 130);
    auto *peso = campoDeCard(QStringLiteral("Peso"), QStringLiteral("20 kg"), QStringLiteral("peso"), borrador_.peso, 130);
    auto *descanso =
        campoDeCard(QStringLiteral("Descanso"), QStringLiteral("60 s"), QStringLiteral("descanso"), borrador_.descanso, 130);
    for (AppTextField *f : {series, repeticiones, peso, descanso}) flujo->addWidget(f);
    v->addWidget(valores);
    auto *indicaciones = campoDeCard(QStringLiteral("Indicaciones (opcional)"),
                                     QStringLiteral("Por ejemplo: bajar lento, espalda recta"),
                                     QStringLiteral("indicaciones"), borrador_.notas);
    v->addWidget(indicaciones);

    // Ties each field to the draft member it edits, so campoCambiado() can copy them in one loop.
    // A new text field needs a row here, or its changes are neither noticed nor copied.
    campos_ = {{series, &BorradorDeEjercicio::series},
               {repeticiones, &BorradorDeEjercicio::repeticiones},
               {peso, &BorradorDeEjercicio::peso},
               {descanso, &BorradorDeEjercicio::descanso},
               {indicaciones, &BorradorDeEjercicio::notas}};
    // Connected only after the fields have their first texts, so filling the card does not report
    // an edit.
    for (const auto &[campo, miembro] : campos_)
        connect(campo, &AppTextField::textChanged, this, [this] { campoCambiado(); });
}

// The card does not know its neighbours, so the owner has to call this whenever the order or the
// number of cards changes. With a single card both are true and both arrows are disabled.
void RutinaItemCard::setLugar(bool primero, bool ultimo) {
    subir_->setEnabled(!primero);
    bajar_->setEnabled(!ultimo);
}

// The signal does not say which field changed, so all five are copied again. Typing "8" in Series
// sets borrador_.series to "8" and writes the other four back unchanged.
void RutinaItemCard::campoCambiado() {
    for (const auto &[campo, miembro] : campos_) borrador_.*miembro = campo->text();
    // The draft carries its serial along, which is how the receiver finds the entry to update.
    // This callback may be left unset.
    if (acciones_.editar) acciones_.editar(borrador_);
}
