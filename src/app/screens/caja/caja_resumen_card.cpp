#include "screens/caja/caja_resumen_card.h"

#include "core/formato/dinero.h"
#include "core/theme/fonts.h"
#include "core/theme/palette.h"
#include "core/widgets/elided_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QFrame *divisorResumen() {
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    return line;
}

} // namespace

ResumenRow::ResumenRow(const QString &etiqueta, qint64 centavos, bool destacada, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("resumenRow"));
    setProperty("etiqueta", etiqueta);
    setProperty("monto", dinero::texto(centavos));
    const QString estilo = destacada ? QStringLiteral("font-size: 16px; font-weight: 700;")
                                     : QStringLiteral("font-size: 14px; font-weight: 400;");
    auto *label = new QLabel(etiqueta);
    auto *monto = new QLabel(dinero::texto(centavos));
    for (QLabel *l : {label, monto}) {
        l->setTextFormat(Qt::PlainText);
        l->setStyleSheet(estilo);
    }
    monto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 3, 0, 3);
    row->addWidget(label, 1);
    row->addWidget(monto);
}

CajaResumenCard::CajaResumenCard(const CajaModel &caja, QWidget *parent) : QFrame(parent) {
    setObjectName(QStringLiteral("resumenCard"));
    setProperty("role", QStringLiteral("card"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(20, 16, 20, 16);
    v->setSpacing(6);

    const QString nombre = caja.nombreDispositivo.value_or(QString());
    // A long counter name is cut with "…" on the title's one line.
    auto *titulo = new ElidedLabel(1);
    titulo->setObjectName(QStringLiteral("tituloResumen"));
    titulo->setText(nombre.isEmpty() ? QStringLiteral("Resumen") : QStringLiteral("Resumen — ") + nombre);
    titulo->setColor(palette::ink);
    QFont fuente(fonts::kFamily);
    fuente.setPixelSize(18);
    fuente.setBold(true);
    titulo->setFont(fuente);
    titulo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    v->addWidget(titulo);
    v->addWidget(divisorResumen());

    if (!caja.resumen) {
        auto *note = new QLabel(QStringLiteral("Sin conexión: el resumen se actualiza al sincronizar."));
        note->setObjectName(QStringLiteral("sinResumen"));
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        note->setProperty("role", QStringLiteral("muted"));
        v->addWidget(note);
        return;
    }
    const CajaResumenModel &r = *caja.resumen;
    v->addWidget(new ResumenRow(QStringLiteral("Monto inicial"), r.montoInicial, false));
    v->addWidget(new ResumenRow(QStringLiteral("Ventas"), r.ventas, false));
    v->addWidget(new ResumenRow(QStringLiteral("Ingresos"), r.ingresos, false));
    v->addWidget(new ResumenRow(QStringLiteral("Retiros"), r.retiros, false));
    v->addWidget(divisorResumen());
    v->addWidget(new ResumenRow(QStringLiteral("Total efectivo"), r.totalEfectivo, true));
    v->addWidget(new ResumenRow(QStringLiteral("Total tarjeta"), r.totalTarjeta, true));
    v->addWidget(new ResumenRow(QStringLiteral("Total transferencia"), r.totalTransferencia, true));
    v->addWidget(new ResumenRow(QStringLiteral("Total Mercado Pago"), r.totalMercadoPago, true));
    v->addWidget(new ResumenRow(QStringLiteral("Total cuenta corriente"), r.totalCuentaCorriente, true));
}
