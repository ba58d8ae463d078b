/*
 * Draws an invoice straight onto a QPdfWriter, with no layout engine, as the floor the app's own
 * builder is compared with. One cursor, y, runs down the page: each text call moves it past what
 * was drawn, and columns share a line by starting from copies of it. A4 invoices repeat header,
 * table head and footer on every page, while a ticket is a single page as long as its rows need.
 */
#include "figuras/piso_factura.h"

#include "core/formato/formato.h"
#include "models/arca_codigos.h"
#include "models/arca_estado.h"
#include "models/comprobante_arca_model.h"
#include "models/venta_model.h"

#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace piso_factura {

namespace {

// Amounts are whole cents: 150000 is formatted as 1500 pesos.
QString dinero(qint64 centavos) { return formato::pesos(static_cast<double>(centavos) / 100.0); }
// No date gives an empty text, and so does an invalid QDate, which is what a missing start of
// activities becomes.
QString fecha(const std::optional<QDate> &d) { return d ? d->toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// Draws lines of text one under the other in the fonts the invoice uses (sizes in points).
class Dibujo {
public:
    Dibujo(QPainter &p, double escala) : p_(p), escala_(escala) {}

    // Draws t at y and moves y below it. The step is at least one line, 1.3 times the scaled size
    // rounded up: size 10 on a ticket is 10 x 0.82 x 1.3 = 10.66, so 11. Longer text wraps past
    // the rectangle unclipped, and its real height is used instead.
    void texto(double x, double &y, double ancho, const QString &t, double tamano, bool negrita = false,
               Qt::Alignment alinear = Qt::AlignLeft) {
        p_.setFont(fuente(tamano, negrita));
        const double alto = std::ceil(tamano * escala_ * 1.3);
        QRectF ocupado;
        p_.drawText(QRectF(x, y, ancho, alto), alinear | Qt::TextWordWrap | Qt::TextDontClip, t, &ocupado);
        y += std::max(alto, ocupado.height());
    }

private:
    // Keeps one font per weight and pixel size, so a font is not built for every text. Size 13 at
    // 0.82 is 10.66 and uses slot 11. Sizes from 31 up share the last slot, and the comparison of
    // sizes rebuilds it when they differ. A fresh QFont has no pixel size set, so each slot is
    // filled on first use.
    const QFont &fuente(double tamano, bool negrita) {
        const int px = std::max(1, static_cast<int>(std::lround(tamano * escala_)));
        QFont &f = fuentes_[negrita][std::min(px, 31)];
        if (f.pixelSize() != px) {
            f = QFont(QStringLiteral("PT Sans"));
            f.setPixelSize(px);
            f.setBold(negrita);
        }
        return f;
    }

    QPainter &p_;
    double escala_;
    QFont fuentes_[2][32];
};

} // namespace

// The sale must have its items set, as they are read without a check. filasPorPagina must not be
// zero for an A4 invoice, where it divides the row index; a ticket does not use it.
QByteArray dibujar(const ComprobanteArcaModel &c, const ArcaEstado &e, const VentaModel &v, bool ticket,
                   int filasPorPagina) {
    const std::vector<VentaItemModel> &items = *v.items;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer and the painter live in this inner block because the PDF is complete only
        // once both are gone; the buffer is read after it.
        QPdfWriter writer(&buffer);
        // 7200 dots per inch is 100 per point, so the scale of 100 below lets every position and
        // size be given in points.
        writer.setResolution(7200);
        const double ancho = ticket ? 226.77 : 595.28;
        // The ticket page is sized up front, 30 points a row: 60 rows give 330 + 1800 = 2130.
        const double alto = ticket ? 330 + 30.0 * items.size() : 841.89;
        // ExactMatch keeps the given size instead of swapping it for a standard one close to it.
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(ancho, alto), QPageSize::Point, QString(), QPageSize::ExactMatch),
                                         QPageLayout::Portrait, QMarginsF()));
        QPainter p(&writer);
        p.scale(100, 100);
        Dibujo d(p, ticket ? 0.82 : 1);
        const double x = ticket ? 8 : 32;
        const double w = ancho - 2 * x;
        const QString numero = QStringLiteral("N° ") + c.numeroCompleto.value_or(QString());
        const auto encabezado = [&](double &y) {
            d.texto(x, y, w, e.razonSocial.value_or(QString()), 13, true);
            d.texto(x, y, w, e.domicilio.value_or(QString()), 9);
            d.texto(x, y, w, arca_codigos::condicionIvaEmisor(e.condicionIva), 9);
            d.texto(x, y, w, c.letra, 24, true);
            d.texto(x, y, w, arca_codigos::codigoTipo(c.tipo), 7);
            d.texto(x, y, w, c.nombreTipo.toUpper(), 13, true);
            d.texto(x, y, w, numero, 11, true);
            d.texto(x, y, w, QStringLiteral("Fecha: ") + fecha(c.fecha), 9);
            d.texto(x, y, w, QStringLiteral("CUIT: ") + e.cuit.value_or(QString()), 9);
            d.texto(x, y, w, QStringLiteral("Ingresos Brutos: ") + e.ingresosBrutos.value_or(QString()), 9);
            d.texto(x, y, w,
                    QStringLiteral("Inicio de actividades: ") +
                        fecha(QDate::fromString(e.inicioActividades.value_or(QString()), Qt::ISODate)),
                    9);
        };
        // Takes y by value, so drawing the footer leaves the caller's cursor where it was.
        const auto pie = [&](double y) {
            d.texto(x, y, w, QStringLiteral("Comprobante autorizado por ARCA"), 9, true);
            d.texto(x, y, w, QStringLiteral("CAE: ") + c.cae.value_or(QString()), 10, true);
            d.texto(x, y, w, QStringLiteral("Vencimiento del CAE: ") + fecha(c.caeVence), 9);
        };
        const auto cabezaTabla = [&](double &y) {
            // Every heading starts again from the same y, which puts the four on one line. Only
            // the last one's end, plus a gap of 6, moves the cursor.
            double yy = y;
            d.texto(x, yy, 40, QStringLiteral("CANT."), 8, true, Qt::AlignRight);
            yy = y;
            d.texto(x + 46, yy, w * 0.5, QStringLiteral("DESCRIPCIÓN"), 8, true);
            yy = y;
            d.texto(x + w * 0.6, yy, w * 0.2, QStringLiteral("P. UNIT."), 8, true, Qt::AlignRight);
            yy = y;
            d.texto(x + w * 0.8, yy, w * 0.2, QStringLiteral("SUBTOTAL"), 8, true, Qt::AlignRight);
            y = yy + 6;
        };
        double y = ticket ? 8 : 32;
        encabezado(y);
        d.texto(x, y, w, v.clienteNombre.value_or(QStringLiteral("Consumidor final")), 10, true);
        d.texto(x, y, w, arca_codigos::condicionIvaReceptor(c.condicionIvaReceptor), 9);
        if (!ticket) cabezaTabla(y);
        for (size_t i = 0; i < items.size(); ++i) {
            // Breaks before row 34, 68 and so on when 34 fit a page, so 200 rows take 6 pages.
            // Without i > 0 the first page would end before its first row.
            if (!ticket && i > 0 && i % filasPorPagina == 0) {
                // The footer belongs to the page being closed, so it is drawn before newPage, 90
                // points above the bottom edge.
                pie(alto - 90);
                writer.newPage();
                y = 32;
                encabezado(y);
                cabezaTabla(y);
            }
            const VentaItemModel &it = items[i];
            if (ticket) {
                d.texto(x, y, w, it.descripcion, 10);
                // The quantity line uses a copy, so the subtotal drawn next with y itself lands
                // beside it and moves the cursor on.
                double yy = y;
                d.texto(x, yy, w * 0.6, QString::number(it.cantidad) + QStringLiteral(" x ") + dinero(it.precioUnitario), 9);
                d.texto(x + w * 0.6, y, w * 0.4, dinero(it.subtotal), 10, false, Qt::AlignRight);
                y += 3;
                continue;
            }
            double yy = y;
            d.texto(x, yy, 40, QString::number(it.cantidad), 10, false, Qt::AlignRight);
            yy = y;
            d.texto(x + 46, yy, w * 0.5, it.descripcion, 10);
            yy = y;
            d.texto(x + w * 0.6, yy, w * 0.2, dinero(it.precioUnitario), 10, false, Qt::AlignRight);
            // The only column drawn with y itself, so it sets the step to the next row.
            d.texto(x + w * 0.8, y, w * 0.2, dinero(it.subtotal), 10, false, Qt::AlignRight);
            y += 8;
        }
        y += 12;
        double yy = y;
        d.texto(x, yy, w * 0.5, QStringLiteral("TOTAL"), 13, true);
        d.texto(x + w * 0.5, y, w * 0.5, dinero(c.importeTotal), 13, true, Qt::AlignRight);
        d.texto(x, y, w,
                QStringLiteral("Régimen de Transparencia Fiscal al Consumidor (Ley 27.743) - IVA contenido: ") +
                    dinero(c.importeIva),
                8, false, Qt::AlignRight);
        // On a ticket the footer follows the text; on A4 it sits at the same height as on the
        // earlier pages.
        pie(ticket ? y + 8 : alto - 90);
    }
    return buffer.data();
}

} // namespace piso_factura
