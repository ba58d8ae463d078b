/*
 * Builds one row of the register history from a CajaModel. The static functions turn the model
 * into text, and the constructor places those texts at the left and the state of the period at the
 * right. A row is filled once, as it is built, and has no way to be updated, so changed data needs
 * a new row.
 */
#include "screens/caja/caja_historial_item.h"

#include "core/formato/dinero.h"
#include "core/theme/palette.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Takes cents, so a shortfall of a single cent (-1) is already red and green needs exactly 0.
QColor colorDeDiferencia(qint64 diferencia) {
    if (diferencia < 0) return palette::statusRed;
    if (diferencia > 0) return palette::statusAmber;
    return palette::statusGreen;
}

} // namespace

// Gives "-" both for an absent time and for a QDateTime that is present but invalid.
QString CajaHistorialItem::formatFecha(const std::optional<QDateTime> &fecha) {
    if (!fecha || !fecha->isValid()) return QStringLiteral("-");
    return fecha->toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

QString CajaHistorialItem::titulo(const CajaModel &caja) {
    if (caja.estaAbierta()) return QStringLiteral("Abierta");
    return QStringLiteral("Cerrada — ") + formatFecha(caja.cerradaAt);
}

QString CajaHistorialItem::subtitulo(const CajaModel &caja) {
    // Absent names are skipped, so no separator is left hanging: with a user "Ana" and no counter
    // name the text starts "Ana · Inicial: ". The opening cash is always added, so the line is
    // never empty.
    QStringList parts;
    if (caja.nombreDispositivo) parts << *caja.nombreDispositivo;
    if (caja.usuarioNombre) parts << *caja.usuarioNombre;
    parts << QStringLiteral("Inicial: ") + dinero::texto(caja.montoInicial);
    return parts.join(QStringLiteral(" · "));
}

CajaHistorialItem::CajaHistorialItem(const CajaModel &caja, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cajaHistorialItem"));
    auto *title = new PlainLabel(titulo(caja));
    title->setObjectName(QStringLiteral("titulo"));
    title->setStyleSheet(QStringLiteral("font-size: 16px;"));
    auto *subtitle = new PlainLabel(subtitulo(caja));
    subtitle->setObjectName(QStringLiteral("subtitulo"));
    subtitle->setProperty("role", QStringLiteral("muted"));
    subtitle->setWordWrap(true);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(title);
    texts->addWidget(subtitle);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(16);
    row->addLayout(texts, 1);
    if (caja.estaAbierta()) {
        auto *dot = new PlainLabel;
        dot->setObjectName(QStringLiteral("abiertaDot"));
        dot->setPixmap(material_icons::icon(QStringLiteral("circle"), palette::statusGreen).pixmap(14, 14));
        row->addWidget(dot, 0, Qt::AlignVCenter);
    } else {
        // A closed period without a recorded difference is shown as 0, and so in green.
        const qint64 diferencia = caja.diferencia.value_or(0);
        auto *amount = new PlainLabel(dinero::texto(diferencia));
        amount->setObjectName(QStringLiteral("diferencia"));
        // The colour is also kept as a property, so it can be read without parsing the style
        // sheet.
        amount->setProperty("color", colorDeDiferencia(diferencia).name());
        amount->setStyleSheet(
            QStringLiteral("color: %1; font-weight: 700; font-size: 15px;").arg(colorDeDiferencia(diferencia).name()));
        row->addWidget(amount, 0, Qt::AlignVCenter);
    }
}
