/*
 * Lays out an electronic invoice as a tree of blocks and turns that tree into PDF bytes.
 * facturaPdf adds a title and passes on the document from facturaDocumento, which makes a
 * short-lived Factura and asks it for the A4 or the roll layout. Both layouts are put together
 * from mostly the same block builders, which read the voucher, the issuer's status and the sale.
 * The voucher's letter decides whether the A4 table and the totals show amounts without VAT.
 * Amounts stay in whole cents until they are printed.
 */
#include "screens/ventas/factura_pdf.h"

#include "core/documentos/documento.h"
#include "core/formato/formato.h"
#include "models/arca_codigos.h"
#include "models/arca_estado.h"
#include "models/venta_model.h"

#include <cmath>

namespace factura_pdf {

namespace {

using namespace documento;

const QColor kGris(0x5B, 0x63, 0x86);
const QColor kFondoPrueba(0xFF, 0xE9, 0xC7);
const QColor kFondoEncabezado(0xF3, 0xF4, 0xF8);

// Turns cents into pesos for display only: 12345 goes to the formatter as 123.45. Totals are
// summed in cents before they get here.
QString dinero(qint64 centavos) { return formato::pesos(static_cast<double>(centavos) / 100.0); }

// A missing or invalid date gives an empty text, so the label in front of it is printed with no
// value.
QString fecha(const std::optional<QDate> &d) {
    return d && d->isValid() ? d->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The date of an ISO 8601 text as written (a date alone or a date-time); none when unreadable.
std::optional<QDate> fechaIso(const QString &texto) {
    // The day is taken as written, with no shift to local time: 2020-03-01T23:30:00Z stays 1 March
    // wherever the program runs.
    const QDateTime t = QDateTime::fromString(texto, Qt::ISODateWithMs);
    if (t.isValid()) return t.date();
    const QDate d = QDate::fromString(texto, Qt::ISODate);
    if (d.isValid()) return d;
    return std::nullopt;
}

// 21 -> "21", 10.5 -> "10,5".
QString alicuota(double tasa) { return QString::number(tasa, 'g', 12).replace(u'.', u','); }

// A stored amount without its VAT, to whole cents (halves away from zero).
qint64 sinIva(qint64 centavos, double tasa) { return std::llround(centavos / (1 + tasa / 100)); }

// Everything the layouts place, sized for one format.
class Factura {
public:
    // Text sizes, the letter box and the QR go through the scale, so a 10 point text becomes 8.2
    // on the ticket. Margins, gaps and rules keep the same size in both formats.
    Factura(const ComprobanteArcaModel &c, const ArcaEstado &e, const VentaModel &v, bool ticket)
        : c_(c), e_(e), v_(v), escala_(ticket ? 0.82 : 1) {}

    // The header and footer are callbacks that own copies of finished blocks and ignore both of
    // their numbers. The receiver, the table and the totals go in the body, so they appear once
    // and only the body grows with the items.
    Documento a4() const {
        Documento d;
        d.pagina = Pagina::a4(32);
        // The same on every page: built once, and the document holds no reference to this.
        std::vector<Bloque> partes;
        // On A4 the test banner belongs to the header, so it is repeated on every page and not
        // just on the first.
        if (c_.esPrueba()) partes = {banner(), espacio(6)};
        // The two flexible cells share what the fixed ones leave, which keeps the letter box
        // between issuer and voucher data.
        partes.push_back(fila({{Ancho::flexible(), emisor()},
                               {Ancho::fijo(12), espacio(0)},
                               {Ancho::fijo(letraAncho()), letra()},
                               {Ancho::fijo(12), espacio(0)},
                               {Ancho::flexible(), comprobante(Alinear::derecha)}}));
        partes.push_back(regla(1, kGris, 16));
        const Bloque encabezado = columna(partes);
        const Bloque pie = columna({regla(1, kGris, 16), autorizacion()});
        d.encabezado = [encabezado](int, int) { return encabezado; };
        d.pie = [pie](int, int) { return pie; };
        // The empty flexible cell in the last row takes the spare width and pushes the 260 wide
        // totals to the right edge.
        d.cuerpo = {receptor(), espacio(12), tablaA4(), espacio(12),
                    fila({{Ancho::flexible(), espacio(0)}, {Ancho::fijo(260), totales()}})};
        return d;
    }

    // The roll is one continuous page, so nothing is set as header or footer: banner, issuer and
    // authorisation are body blocks, printed once in this order.
    Documento rollo() const {
        Documento d;
        d.pagina = Pagina::rollo80mm(8);
        if (c_.esPrueba()) d.cuerpo.push_back(banner());
        d.cuerpo.push_back(emisor());
        d.cuerpo.push_back(espacio(4));
        d.cuerpo.push_back(fila({{Ancho::fijo(letraAncho()), letra()},
                                 {Ancho::fijo(8), espacio(0)},
                                 {Ancho::flexible(), comprobante(Alinear::izquierda)}}));
        d.cuerpo.push_back(separador());
        d.cuerpo.push_back(receptor());
        d.cuerpo.push_back(separador());
        for (const Bloque &b : lineasTicket()) d.cuerpo.push_back(b);
        d.cuerpo.push_back(separador());
        d.cuerpo.push_back(totales());
        d.cuerpo.push_back(espacio(8));
        d.cuerpo.push_back(autorizacion());
        return d;
    }

private:
    // Text sizes must be given unscaled here; a size already multiplied by the scale would shrink
    // twice on the ticket.
    Estilo estilo(double tamano, bool negrita = false, QColor color = Qt::black) const {
        return {tamano * escala_, negrita, false, color};
    }
    // Used both for the cell in the layouts and for the box inside it, so the two widths agree: 46
    // on A4, 37.72 on the ticket.
    double letraAncho() const { return 46 * escala_; }
    bool letraA() const { return c_.letra == QLatin1String("A"); }
    // A sale without items gives a static empty list, so the returned reference stays valid and
    // the loops need no check of their own.
    const std::vector<VentaItemModel> &items() const {
        static const std::vector<VentaItemModel> ninguno;
        return v_.items ? *v_.items : ninguno;
    }
    Bloque separador() const { return regla(0.5, kGris, 9); }

    Bloque banner() const {
        Marco m;
        m.relleno = QMarginsF(4, 4, 4, 4);
        m.fondo = kFondoPrueba;
        return caja(texto(QStringLiteral("COMPROBANTE DE PRUEBA (homologación) - SIN VALIDEZ FISCAL"),
                          estilo(9, true), Alinear::centro),
                    m);
    }

    // The name line is there even when the name is missing, as an empty text; the address line is
    // left out instead.
    Bloque emisor() const {
        std::vector<Bloque> lineas{texto(e_.razonSocial.value_or(QString()), estilo(13, true))};
        if (e_.domicilio) lineas.push_back(texto(*e_.domicilio, estilo(9)));
        lineas.push_back(texto(arca_codigos::condicionIvaEmisor(e_.condicionIva), estilo(9)));
        return columna(lineas);
    }

    // The caller picks the alignment: right on A4, where this block closes the row, and left on
    // the ticket, where it follows the letter box. Gross income number and start of activities are
    // added only when the status has them.
    Bloque comprobante(Alinear a) const {
        std::vector<Bloque> lineas{
            texto(c_.nombreTipo.toUpper(), estilo(13, true), a),
            texto(QStringLiteral("N° ") + c_.numeroCompleto.value_or(QStringLiteral("-")), estilo(11, true), a),
            texto(QStringLiteral("Fecha: ") + fecha(c_.fecha), estilo(9), a),
            texto(QStringLiteral("CUIT: ") + e_.cuit.value_or(QString()), estilo(9), a),
        };
        if (e_.ingresosBrutos)
            lineas.push_back(texto(QStringLiteral("Ingresos Brutos: ") + *e_.ingresosBrutos, estilo(9), a));
        if (e_.inicioActividades)
            lineas.push_back(texto(QStringLiteral("Inicio de actividades: ") + fecha(fechaIso(*e_.inicioActividades)),
                                   estilo(9), a));
        return columna(lineas);
    }

    Bloque letra() const {
        Marco m;
        m.relleno = QMarginsF(0, 4, 0, 4);
        m.borde = QColor(Qt::black);
        m.grosorBorde = 1.2;
        m.ancho = letraAncho();
        return caja(columna({texto(c_.letra, estilo(24, true), Alinear::centro),
                             texto(arca_codigos::codigoTipo(c_.tipo), estilo(7), Alinear::centro)}),
                    m);
    }

    // Without a known document only the VAT condition is shown, with no separator in front of it.
    // A sale without a client name is printed as made to a final consumer.
    Bloque receptor() const {
        const QString condicion = arca_codigos::condicionIvaReceptor(c_.condicionIvaReceptor);
        const auto documento = arca_codigos::documentoReceptor(c_.docTipo, c_.docNro);
        Marco m;
        m.relleno = QMarginsF(6, 6, 6, 6);
        m.borde = kGris;
        m.grosorBorde = 0.5;
        return caja(columna({texto(v_.clienteNombre.value_or(QStringLiteral("Consumidor final")), estilo(10, true)),
                             texto(documento ? *documento + QStringLiteral(" · ") + condicion : condicion, estilo(9))}),
                    m);
    }

    // For letter A the unit price and the subtotal are shown without VAT and the headings say so;
    // for other letters the stored amounts are printed as they are.
    Bloque tablaA4() const {
        const bool a = letraA();
        const Estilo cabeza = estilo(8, true, kGris);
        Tabla t;
        t.columnas = {Ancho::fijo(40), Ancho::flexible(4), Ancho::flexible(1.4), Ancho::flexible(1.4)};
        t.encabezado = {
            texto(QStringLiteral("CANT."), cabeza, Alinear::derecha),
            texto(QStringLiteral("DESCRIPCIÓN"), cabeza),
            texto(a ? QStringLiteral("P. UNIT. S/IVA") : QStringLiteral("P. UNIT."), cabeza, Alinear::derecha),
            texto(a ? QStringLiteral("SUBTOTAL S/IVA") : QStringLiteral("SUBTOTAL"), cabeza, Alinear::derecha),
        };
        t.fondoEncabezado = kFondoEncabezado;
        t.relleno = QMarginsF(4, 4, 4, 4);
        t.lineas = kGris;
        t.grosorLineas = 0.5;
        t.repetirEncabezado = true;
        for (const VentaItemModel &item : items()) {
            // Each amount is rounded by itself, so quantity times unit price can differ from the
            // subtotal by some cents. Three units at 100 cents with 21% give a unit of 83 and a
            // subtotal of 248, not 249.
            const qint64 unitario = a ? sinIva(item.precioUnitario, item.alicuotaIva) : item.precioUnitario;
            const qint64 subtotal = a ? sinIva(item.subtotal, item.alicuotaIva) : item.subtotal;
            t.filas.push_back({texto(QString::number(item.cantidad), estilo(10), Alinear::derecha),
                               texto(item.descripcion, estilo(10)),
                               texto(dinero(unitario), estilo(10), Alinear::derecha),
                               texto(dinero(subtotal), estilo(10), Alinear::derecha)});
        }
        return tabla(std::move(t));
    }

    // The narrow roll has no table: each item takes a row for its description, a row with
    // quantity, price and subtotal, and a small gap.
    std::vector<Bloque> lineasTicket() const {
        std::vector<Bloque> out;
        for (const VentaItemModel &item : items()) {
            out.push_back(texto(item.descripcion, estilo(10)));
            out.push_back(fila({{Ancho::flexible(),
                                 texto(QString::number(item.cantidad) + QStringLiteral(" x ") + dinero(item.precioUnitario),
                                       estilo(9, false, kGris))},
                                {Ancho::ajustado(), texto(dinero(item.subtotal), estilo(10), Alinear::derecha)}},
                               AlinearV::abajo));
            out.push_back(espacio(3));
        }
        return out;
    }

    Bloque filaTotal(const QString &etiqueta, qint64 centavos, bool total = false) const {
        const Estilo e = total ? estilo(13, true) : estilo(10);
        return fila({{Ancho::flexible(), texto(etiqueta, e)},
                     {Ancho::ajustado(), texto(dinero(centavos), e, Alinear::derecha)}},
                    AlinearV::abajo);
    }

    // Letter A lists net, VAT by rate and total; the other letters show the sale's discount, if
    // any, and the total. The net, VAT and total come from the voucher and are not worked out
    // again from the items.
    Bloque totales() const {
        std::vector<Bloque> filas;
        if (letraA()) {
            qint64 neto = 0;
            for (const VentaItemModel &item : items()) neto += sinIva(item.subtotal, item.alicuotaIva);
            // The discount is what the items' net exceeds the voucher's net by. Items of 12100 and
            // 2420 cents at 21% give 10000 + 2000 = 12000; with a voucher net of 10800 the row
            // shows -1200 cents. No row appears when there is no excess.
            if (neto > c_.importeNeto) filas.push_back(filaTotal(QStringLiteral("Bonificación"), c_.importeNeto - neto));
            filas.push_back(filaTotal(QStringLiteral("Importe neto gravado"), c_.importeNeto));
            for (const auto &iva : c_.ivaDetalle)
                filas.push_back(filaTotal(QStringLiteral("IVA ") + alicuota(iva.alicuota) + u'%', iva.importe));
        } else if (v_.descuento.value_or(0) > 0) {
            // The sale keeps its discount as a positive amount, so the sign is turned for
            // printing.
            filas.push_back(filaTotal(QStringLiteral("Descuento"), -*v_.descuento));
        }
        filas.push_back(filaTotal(QStringLiteral("TOTAL"), c_.importeTotal, true));
        // Letter A already lists its VAT above and letter C is left out, so the contained VAT is
        // printed for the remaining letters.
        if (!letraA() && c_.letra != QLatin1String("C"))
            filas.push_back(texto(QStringLiteral("Régimen de Transparencia Fiscal al Consumidor (Ley 27.743) - "
                                                 "IVA contenido: ") +
                                      dinero(c_.importeIva),
                                  estilo(8, false, kGris), Alinear::derecha));
        return columna(filas);
    }

    Bloque autorizacion() const {
        std::vector<Celda> celdas;
        // Without a QR address both the code and its gap are dropped, and the text takes the full
        // width. Cell and code use the same scaled side, 80 on A4 and 65.6 on the ticket.
        if (c_.qrUrl) {
            celdas.push_back({Ancho::fijo(80 * escala_), qr(*c_.qrUrl, 80 * escala_)});
            celdas.push_back({Ancho::fijo(10), espacio(0)});
        }
        celdas.push_back(
            {Ancho::flexible(),
             columna({texto(QStringLiteral("Comprobante autorizado por ARCA"), estilo(9, true)),
                      texto(QStringLiteral("CAE: ") + c_.cae.value_or(QString()), estilo(10, true)),
                      texto(QStringLiteral("Vencimiento del CAE: ") + fecha(c_.caeVence), estilo(9))})});
        return fila(celdas, AlinearV::centro);
    }

    // These are references, not copies: the voucher, the status and the sale must outlive this
    // object.
    const ComprobanteArcaModel &c_;
    const ArcaEstado &e_;
    const VentaModel &v_;
    double escala_;
};

} // namespace

Documento facturaDocumento(const ComprobanteArcaModel &comprobante, const ArcaEstado &estado, const VentaModel &venta,
                           bool ticket) {
    const Factura factura(comprobante, estado, venta, ticket);
    return ticket ? factura.rollo() : factura.a4();
}

// The arguments are taken by value so that the coroutine owns them for as long as it runs, even if
// the caller's objects are gone by then.
async::Task<QByteArray> facturaPdf(ComprobanteArcaModel comprobante, ArcaEstado estado, VentaModel venta,
                                   bool ticket) {
    const QString titulo = comprobante.nombreTipo + u' ' + comprobante.numeroCompleto.value_or(QString());
    co_return pdf(facturaDocumento(comprobante, estado, venta, ticket), titulo);
}

} // namespace factura_pdf
