/*
 * Draws the summary card of a register from a table: each entry holds a label, the model field to
 * read and whether it is emphasised. The constructor makes one ResumenRow per entry, in table
 * order, and mostrar() later fills row i from entry i, so filas_ and the table must keep the same
 * order and length. The same mostrar() serves the first display and later updates, and it switches
 * between the note and the amounts without making widgets again.
 */
#include "screens/caja/caja_resumen_card.h"

#include "core/formato/dinero.h"
#include "core/theme/fonts.h"
#include "core/theme/palette.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <array>

namespace {

// Each call makes a new line, since a widget can have only one place in a layout. The layout it is
// added to gives it its parent.
QFrame *divisorResumen() {
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    return line;
}

// `monto` is a pointer to a member, so one loop can read any amount: for the entry "Ventas",
// `resumen.*monto` is `resumen.ventas`.
struct LineaResumen {
    const char *etiqueta;
    qint64 CajaResumenModel::*monto;
    bool destacada;
};

// The nine lines in order; the divider goes after the fourth.
constexpr std::array<LineaResumen, 9> lineasResumen{{
    {"Monto inicial", &CajaResumenModel::montoInicial, false},
    {"Ventas", &CajaResumenModel::ventas, false},
    {"Ingresos", &CajaResumenModel::ingresos, false},
    {"Retiros", &CajaResumenModel::retiros, false},
    {"Total efectivo", &CajaResumenModel::totalEfectivo, true},
    {"Total tarjeta", &CajaResumenModel::totalTarjeta, true},
    {"Total transferencia", &CajaResumenModel::totalTransferencia, true},
    {"Total Mercado Pago", &CajaResumenModel::totalMercadoPago, true},
    {"Total cuenta corriente", &CajaResumenModel::totalCuentaCorriente, true},
}};
// Counted in table entries: the divider is inserted when i is 4, just before "Total efectivo".
// Adding or removing a plain line means changing this number too.
constexpr size_t lineasAntesDelDivisor = 4;

} // namespace

// The amount label stays blank until setCentavos() is called. Label and amount share one style, so
// an emphasised line is bold on both sides.
ResumenRow::ResumenRow(const QString &etiqueta, bool destacada, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("resumenRow"));
    setProperty("etiqueta", etiqueta);
    const QString estilo = destacada ? QStringLiteral("font-size: 16px; font-weight: 700;")
                                     : QStringLiteral("font-size: 14px; font-weight: 400;");
    auto *label = new PlainLabel(etiqueta);
    monto_ = new PlainLabel;
    label->setStyleSheet(estilo);
    monto_->setStyleSheet(estilo);
    monto_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 3, 0, 3);
    row->addWidget(label, 1);
    row->addWidget(monto_);
}

void ResumenRow::setCentavos(qint64 centavos) {
    // The property repeats the formatted text of the label, not the number of cents.
    setProperty("monto", dinero::texto(centavos));
    monto_->setText(dinero::texto(centavos));
}

CajaResumenCard::CajaResumenCard(const CajaModel &caja, QWidget *parent) : QFrame(parent) {
    setObjectName(QStringLiteral("resumenCard"));
    setProperty("role", QStringLiteral("card"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(20, 16, 20, 16);
    v->setSpacing(6);

    // A long counter name is cut with "…" on the title's one line.
    titulo_ = new ElidedLabel(1);
    titulo_->setObjectName(QStringLiteral("tituloResumen"));
    titulo_->setColor(palette::ink);
    QFont fuente(fonts::kFamily);
    fuente.setPixelSize(18);
    fuente.setBold(true);
    titulo_->setFont(fuente);
    // Ignoring the width hint keeps a long name from widening the card; the title takes the width
    // it is given and is cut there.
    titulo_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    v->addWidget(titulo_);
    v->addWidget(divisorResumen());

    sinResumen_ = new PlainLabel(QStringLiteral("Sin conexión: el resumen se actualiza al sincronizar."));
    sinResumen_->setObjectName(QStringLiteral("sinResumen"));
    sinResumen_->setWordWrap(true);
    sinResumen_->setProperty("role", QStringLiteral("muted"));
    v->addWidget(sinResumen_);

    divisor_ = divisorResumen();
    for (size_t i = 0; i < lineasResumen.size(); ++i) {
        if (i == lineasAntesDelDivisor) v->addWidget(divisor_);
        filas_.push_back(new ResumenRow(QString::fromUtf8(lineasResumen[i].etiqueta), lineasResumen[i].destacada));
        v->addWidget(filas_.back());
    }
    // Must come last: mostrar() touches the title, the note, the divider and the rows.
    mostrar(caja);
}

void CajaResumenCard::mostrar(const CajaModel &caja) {
    // An absent name and an empty one are treated alike: the title is then just "Resumen", without
    // the dash.
    const QString nombre = caja.nombreDispositivo.value_or(QString());
    titulo_->setText(nombre.isEmpty() ? QStringLiteral("Resumen") : QStringLiteral("Resumen — ") + nombre);
    // This one flag decides both faces, so the note and the amounts are never shown together.
    // Without a summary the hidden rows keep their old amounts, which are written again in the
    // same pass that shows the rows.
    const bool conResumen = caja.resumen.has_value();
    sinResumen_->setVisible(!conResumen);
    divisor_->setVisible(conResumen);
    for (size_t i = 0; i < filas_.size(); ++i) {
        filas_[i]->setVisible(conResumen);
        if (conResumen) filas_[i]->setCentavos((*caja.resumen).*(lineasResumen[i].monto));
    }
}
