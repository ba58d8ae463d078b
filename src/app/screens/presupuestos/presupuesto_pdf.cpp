/*
 * Turns a quote into an A4 document and then into PDF bytes. presupuestoPdf() decodes the logo,
 * hands it with the quote to a short-lived Hoja and renders the Documento that comes back; Hoja
 * puts the header and the body together as blocks at once and leaves a footer callback that needs
 * nothing but the page numbers. Amounts arrive in centavos and become text in pesosDe(). The logo
 * is a separate, earlier step: logoDelComercio() downloads its bytes, and a null image stands for
 * "no logo" from the decoding on.
 */
#include "screens/presupuestos/presupuesto_pdf.h"

#include "core/documentos/documento.h"
#include "core/documentos/nombre_de_archivo.h"
#include "core/formato/formato.h"
#include "core/network/image_fetcher.h"
#include "models/presupuesto_model.h"

#include <QBuffer>
#include <QImageReader>

namespace presupuesto_pdf {

namespace {

using namespace documento;

const QColor kSecundario(0x5B, 0x63, 0x86);
const QColor kLineas(0xDD, 0xE0, 0xEC);
const QColor kFondoClaro(0xF3, 0xF4, 0xF8);

// Centavos are whole numbers up to this point: 123456 becomes 1234.56 here, just before it is
// turned into text, so no sum is made in floating point.
QString pesosDe(qint64 centavos) { return formato::pesos(static_cast<double>(centavos) / 100.0); }

Estilo estilo(double tamano, bool negrita = false, QColor color = Qt::black) { return {tamano, negrita, false, color}; }

// Gives a null image for absent, empty or undecodable bytes, which the header reads as no logo.
// The buffer is declared before the reader because the reader keeps a pointer to it and must go
// first.
QImage imagenDe(const std::optional<QByteArray> &bytes) {
    if (!bytes || bytes->isEmpty()) return {};
    QBuffer buffer;
    buffer.setData(*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Applies the orientation stored in the picture's metadata; a photo taken sideways would
    // otherwise print rotated.
    reader.setAutoTransform(true);
    return reader.read();
}

bool conTexto(const std::optional<QString> &s) { return s && !s->isEmpty(); }

// Keeps the quote by reference, so it must not outlive the model; what documento() returns holds
// finished blocks and captures no Hoja.
class Hoja {
public:
    Hoja(const PresupuestoModel &p, QImage logo) : p_(p), logo_(std::move(logo)) {}

    Documento documento() const {
        Documento d;
        d.pagina = Pagina::a4(36);
        // The capture is evaluated here, while the quote is alive, and the callback returns that
        // same block for whatever page it is asked.
        d.encabezado = [cabecera = encabezado()](int, int) { return cabecera; }; // built once
        d.pie = [](int pagina, int paginas) {
            std::vector<Celda> celdas{{Ancho::flexible(), texto(QStringLiteral("Documento no válido como factura."),
                                                                estilo(8, false, kSecundario))}};
            if (paginas > 1)
                celdas.push_back({Ancho::ajustado(), texto(paginaDe(pagina, paginas), estilo(8, false, kSecundario),
                                                          Alinear::derecha)});
            return fila(celdas);
        };
        d.cuerpo = cuerpo();
        return d;
    }

private:
    Bloque encabezado() const {
        std::vector<Celda> celdas;
        // The logo and its gap go in together, so without a logo the issuer starts at the left
        // edge with no empty space.
        if (!logo_.isNull()) {
            celdas.push_back({Ancho::fijo(110), imagen(logo_, QSizeF(110, 56), Alinear::izquierda)});
            celdas.push_back({Ancho::fijo(12), espacio(0)});
        }
        celdas.push_back({Ancho::flexible(), emisor()});
        celdas.push_back({Ancho::ajustado(), numeracion()});
        return columna({fila(celdas), espacio(8), regla(1.5, kLineas, 16)});
    }

    // The name line is there even when the quote has no business, then with empty text; the
    // smaller lines appear just for the data that has text.
    Bloque emisor() const {
        const auto &c = p_.comercio;
        std::vector<Bloque> lineas{texto(c ? c->nombreComercio : QString(), estilo(16, true))};
        if (c) {
            const Estilo gris = estilo(9, false, kSecundario);
            if (conTexto(c->cuit)) lineas.push_back(texto(QStringLiteral("CUIT ") + *c->cuit, gris));
            if (conTexto(c->direccion)) lineas.push_back(texto(*c->direccion, gris));
            // Phone and email share a line: joined by the dot when both exist, alone without it
            // otherwise, and no line at all for neither.
            QStringList contacto;
            if (c->telefonoContacto && !c->telefonoContacto->isEmpty()) contacto << *c->telefonoContacto;
            if (c->emailContacto && !c->emailContacto->isEmpty()) contacto << *c->emailContacto;
            if (!contacto.isEmpty()) lineas.push_back(texto(contacto.join(QStringLiteral(" · ")), gris));
        }
        return columna(lineas);
    }

    // Pads the number to six digits, so 12 reads "N° 000012"; a longer number such as 1234567 is
    // printed whole, as the width is a minimum.
    Bloque numeracion() const {
        const Estilo gris = estilo(10, false, kSecundario);
        std::vector<Bloque> lineas{
            texto(QStringLiteral("PRESUPUESTO"), estilo(18, true), Alinear::derecha),
            texto(QStringLiteral("N° ") + QStringLiteral("%1").arg(p_.numero, 6, 10, QLatin1Char('0')), estilo(12),
                  Alinear::derecha)};
        if (p_.createdAt)
            lineas.push_back(texto(QStringLiteral("Fecha: ") + fecha(p_.createdAt->date()), gris, Alinear::derecha));
        if (p_.validoHasta)
            lineas.push_back(texto(QStringLiteral("Válido hasta: ") + fecha(*p_.validoHasta), gris, Alinear::derecha));
        return columna(lineas);
    }

    std::vector<Bloque> cuerpo() const {
        std::vector<Bloque> b;
        if (p_.clienteNombre) {
            b.push_back(cliente());
            b.push_back(espacio(14));
        }
        b.push_back(lineas());
        b.push_back(espacio(8));
        // Without a discount, or with zero, the total stands alone. With a subtotal of 100000 and
        // a discount of 10000 centavos, the rows read 1000 pesos, minus 100, and then the total as
        // stored: nothing is calculated here.
        const qint64 descuento = p_.descuento.value_or(0);
        if (descuento > 0) {
            b.push_back(filaTotal(QStringLiteral("Subtotal"), pesosDe(p_.subtotal.value_or(p_.total))));
            b.push_back(filaTotal(QStringLiteral("Descuento"), QStringLiteral("- ") + pesosDe(descuento)));
        }
        b.push_back(filaTotal(QStringLiteral("TOTAL"), pesosDe(p_.total), true));
        if (p_.observaciones && !p_.observaciones->trimmed().isEmpty()) {
            b.push_back(espacio(20));
            b.push_back(texto(QStringLiteral("Observaciones"), estilo(10, true)));
            b.push_back(espacio(4));
            b.push_back(texto(*p_.observaciones, estilo(10)));
        }
        if (p_.validoHasta) {
            b.push_back(espacio(14));
            b.push_back(texto(QStringLiteral("Precios válidos hasta el ") + fecha(*p_.validoHasta) +
                                  QStringLiteral(". Pasada esa fecha pueden cambiar."),
                              estilo(9, false, kSecundario)));
        }
        return b;
    }

    // Needs clienteNombre to be set, as it is dereferenced unchecked; cuerpo() tests it before
    // calling.
    Bloque cliente() const {
        std::vector<Bloque> lineas{texto(QStringLiteral("Cliente"), estilo(9, false, kSecundario)),
                                   texto(*p_.clienteNombre, estilo(12, true))};
        if (p_.clienteDniCuit) lineas.push_back(texto(QStringLiteral("DNI/CUIT ") + *p_.clienteDniCuit, estilo(10)));
        if (p_.clienteDireccion) lineas.push_back(texto(*p_.clienteDireccion, estilo(10)));
        if (p_.clienteTelefono) lineas.push_back(texto(QStringLiteral("Tel. ") + *p_.clienteTelefono, estilo(10)));
        Marco m;
        m.relleno = QMarginsF(10, 10, 10, 10);
        m.fondo = kFondoClaro;
        m.radio = 6;
        return caja(columna(lineas), m);
    }

    static Bloque celda(const QString &s, bool derecha, bool titulo) {
        return texto(s, titulo ? estilo(9, true, kSecundario) : estilo(11),
                     derecha ? Alinear::derecha : Alinear::izquierda);
    }

    // Quantity has a fixed width and the other three columns carry weights, with the largest for
    // the description. A quote with no items still gets the heading row.
    Bloque lineas() const {
        Tabla t;
        t.columnas = {Ancho::fijo(48), Ancho::flexible(4), Ancho::flexible(1.4), Ancho::flexible(1.5)};
        t.encabezado = {celda(QStringLiteral("CANT."), true, true), celda(QStringLiteral("DESCRIPCIÓN"), false, true),
                        celda(QStringLiteral("PRECIO UNIT."), true, true), celda(QStringLiteral("SUBTOTAL"), true, true)};
        t.relleno = QMarginsF(6, 7, 6, 7);
        t.fondoEncabezado = kFondoClaro;
        t.lineas = kLineas;
        t.grosorLineas = 1;
        t.repetirEncabezado = false;
        if (p_.items)
            for (const PresupuestoItemModel &item : *p_.items)
                t.filas.push_back({celda(QString::number(item.cantidad), true, false),
                                   celda(item.articuloDescripcion, false, false),
                                   celda(pesosDe(item.precioUnitario), true, false),
                                   celda(pesosDe(item.subtotal), true, false)});
        return tabla(std::move(t));
    }

    // The empty flexible cell takes up the left side, and the fixed widths of 120 and 110 line up
    // label and amount from row to row. Bottom alignment keeps the label of 13 level with the
    // amount of 18 in the large row.
    static Bloque filaTotal(const QString &etiqueta, const QString &monto, bool grande = false) {
        return columna({espacio(4),
                        fila({{Ancho::flexible(), espacio(0)},
                              {Ancho::fijo(120), texto(etiqueta, estilo(grande ? 13 : 11, false, kSecundario),
                                                       Alinear::derecha)},
                              {Ancho::fijo(110), texto(monto, estilo(grande ? 18 : 11, grande), Alinear::derecha)}},
                             AlinearV::abajo)});
    }

    const PresupuestoModel &p_;
    QImage logo_;
};

} // namespace

QString fecha(const QDate &dia) { return dia.isValid() ? dia.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

Documento presupuestoDocumento(const PresupuestoModel &presupuesto, const std::optional<QByteArray> &logo) {
    return Hoja(presupuesto, imagenDe(logo)).documento();
}

QByteArray presupuestoPdf(const PresupuestoModel &presupuesto, const std::optional<QByteArray> &logo) {
    return pdf(presupuestoDocumento(presupuesto, logo), QStringLiteral("Presupuesto ") + QString::number(presupuesto.numero));
}

// Takes the address by value because the coroutine may still be suspended after the caller's
// string is gone.
async::Task<std::optional<QByteArray>> logoDelComercio(std::optional<QString> url) {
    if (!url || url->trimmed().isEmpty()) co_return std::nullopt;
    image_fetcher::Limites limites;
    limites.conectar = std::chrono::seconds(5);
    limites.recibir = std::chrono::seconds(8);
    std::optional<QByteArray> bytes;
    try {
        const QUrl direccion(url->trimmed());
        auto pedido = image_fetcher::fetchBytes(direccion, limites);
        QByteArray leidos = co_await std::move(pedido);
        // An empty reply counts as no logo, the same as a failure.
        if (!leidos.isEmpty()) bytes = std::move(leidos);
    } catch (...) {
        // No logo: the document is made without it.
    }
    co_return bytes;
}

QString nombreDeArchivo(const PresupuestoModel &p) {
    QString nombre = QStringLiteral("Presupuesto ") + QString::number(p.numero);
    if (p.clienteNombre) nombre += QStringLiteral(" - ") + *p.clienteNombre;
    // Qualified so as to reach the helper of the same name in documento, which gets the whole name
    // with its extension.
    return documento::nombreDeArchivo(nombre + QStringLiteral(".pdf"));
}

} // namespace presupuesto_pdf
