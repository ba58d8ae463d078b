/*
 * Shows how a closing ended, from the closed register alone. lineasDeCierre() gives the plain
 * lines and lineaDeDiferencia() the coloured verdict, which the constructor adds last. The
 * pendienteSync flag steers title, lines and verdict alike, so the three must keep agreeing on it.
 */
#include "screens/caja/resultado_cierre_dialog.h"

#include "core/formato/dinero.h"
#include "core/theme/palette.h"
#include "core/widgets/plain_label.h"


namespace {

struct LineaResultado {
    QString texto;
    QColor color;
};

// The sign picks the word and the colour, and the amount is shown without it: -1500 gives "Faltan
// " with the text of 1500, in red, and 1500 gives "Sobran " with the same text, in amber.
LineaResultado lineaDeDiferencia(qint64 diferencia) {
    if (diferencia == 0) return {QStringLiteral("La caja cerró sin diferencia."), palette::statusGreen};
    if (diferencia < 0) return {QStringLiteral("Faltan ") + dinero::texto(-diferencia), palette::statusRed};
    return {QStringLiteral("Sobran ") + dinero::texto(diferencia), palette::statusAmber};
}

// The lines before the result line.
QStringList lineasDeCierre(const CajaModel &caja) {
    const qint64 declarado = caja.montoFinalDeclarado.value_or(0);
    // Returns before the computed total is read, because value_or(0) would show a total not yet
    // known as a real 0.
    if (caja.pendienteSync)
        return {QStringLiteral("Declarado: ") + dinero::texto(declarado),
                QStringLiteral("El total calculado y la diferencia se van a ver una vez que sincronice.")};
    QStringList lines{QStringLiteral("Calculado: ") + dinero::texto(caja.montoFinalCalculado.value_or(0)),
                      QStringLiteral("Declarado: ") + dinero::texto(declarado)};
    if (const auto &r = caja.resumen) {
        lines << QStringLiteral("Tarjeta: ") + dinero::texto(r->totalTarjeta);
        // Transfer and Mercado Pago get a line only when they are not 0, while card and current
        // account appear whenever there is a summary. With card 0, transfer 0 and Mercado Pago 500
        // the lines are "Tarjeta", "Mercado Pago" and "Cuenta corriente".
        if (r->totalTransferencia != 0) lines << QStringLiteral("Transferencia: ") + dinero::texto(r->totalTransferencia);
        if (r->totalMercadoPago != 0) lines << QStringLiteral("Mercado Pago: ") + dinero::texto(r->totalMercadoPago);
        lines << QStringLiteral("Cuenta corriente: ") + dinero::texto(r->totalCuentaCorriente);
    }
    return lines;
}

} // namespace

QString ResultadoCierreDialog::titulo(const CajaModel &caja) {
    return caja.pendienteSync ? QStringLiteral("Caja cerrada sin conexión") : QStringLiteral("Caja cerrada");
}

ResultadoCierreDialog::ResultadoCierreDialog(QWidget *parent, const CajaModel &caja)
    : FormDialog({.titulo = titulo(caja), .confirmar = QStringLiteral("Aceptar"), .nombreConfirmar = QStringLiteral("aceptar"),
                  .cancelar = QString(), .anchoMinimo = 360, .espaciado = 6},
                 parent) {
    setObjectName(QStringLiteral("resultadoCierreDialog"));
    for (const QString &text : lineasDeCierre(caja)) {
        auto *line = new PlainLabel(text);
        line->setObjectName(QStringLiteral("linea"));
        line->setWordWrap(true);
        agregar(line);
    }
    // Left out while the closing waits to synchronise: an absent difference falls back to 0 and
    // would read as a register that balanced.
    if (!caja.pendienteSync) {
        const LineaResultado resultado = lineaDeDiferencia(caja.diferencia.value_or(0));
        auto *line = new PlainLabel(resultado.texto);
        line->setObjectName(QStringLiteral("resultado"));
        line->setStyleSheet(QStringLiteral("color: %1; font-weight: 700;").arg(resultado.color.name()));
        agregarEspacio(6);
        agregar(line);
    }
}

ResultadoCierreDialog *ResultadoCierreDialog::mostrar(QWidget *parent, const CajaModel &caja) {
    auto *dialog = new ResultadoCierreDialog(parent, caja);
    // The callback is empty because closing this dialog answers nothing.
    FormDialog::abrir(dialog, {});
    return dialog;
}
