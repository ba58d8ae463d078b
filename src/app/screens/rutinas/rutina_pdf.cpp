/*
 * Builds the printable document of a routine in two phases: pictures first, then layout.
 * rutinaDocumento awaits the picture of one item after another and collects them in a cache that
 * lives for that one call; documentoDeRutina then lays out the page and the tables synchronously,
 * reading the finished cache. rutinaPdf goes through the same path and turns the resulting
 * document into bytes. A missing picture travels as an empty optional down to its table cell, so
 * it does not stop the document.
 */
#include "screens/rutinas/rutina_pdf.h"

#include "core/catalogo/ejercicios.h"
#include "core/documentos/documento.h"
#include "models/rutina_model.h"

#include <QHash>
#include <QImage>

#include <optional>

namespace rutina_pdf {

// Pads with zeros to a width of two and does not cut: 7 gives "07", 12 stays "12" and 123 stays
// "123".
QString dosDigitos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

namespace {

using namespace documento;

const QColor kSecundario(0x5B, 0x63, 0x86);
const QColor kLineas(0xDD, 0xE0, 0xEC);
const QColor kSombraEncabezado(0xF3, 0xF4, 0xF8);

// The pictures of one document, by exercise key (the code, or the own id without one).
using CacheDeFotos = QHash<QString, std::optional<QImage>>;

// The code wins over the own id, so two items with the same code share one picture. Without either
// the result is empty, and foto() then neither loads nor caches anything.
std::optional<QString> claveDe(const RutinaItemModel &item) {
    if (item.ejercicioCodigo) return item.ejercicioCodigo;
    return item.ejercicioId;
}

// Tries the image in the Qt resources first and asks `cargar` for bytes only when the item has no
// asset. Bytes that do not decode, an item without an id, an empty `cargar` and exceptions all end
// as an empty optional, so the caller needs no error handling for pictures. An asset that fails to
// load is not followed by a request.
async::Task<std::optional<QImage>> cargarFoto(RutinaItemModel item, CargarImagen cargar) {
    try {
        if (const auto asset = item.imagenAsset()) {
            QImage foto(QStringLiteral(":/") + *asset);
            co_return foto.isNull() ? std::nullopt : std::optional<QImage>(foto);
        }
        if (!item.ejercicioId || !cargar) co_return std::nullopt;
        auto pedido = cargar(*item.ejercicioId);
        const QByteArray bytes = co_await std::move(pedido);
        QImage foto = QImage::fromData(bytes);
        co_return foto.isNull() ? std::nullopt : std::optional<QImage>(foto);
    } catch (...) {
        co_return std::nullopt;
    }
}

// The picture of an exercise, through the cache.
async::Task<std::optional<QImage>> foto(RutinaItemModel item, CargarImagen cargar, CacheDeFotos *cache) {
    const std::optional<QString> clave = claveDe(item);
    if (!clave) co_return std::nullopt;
    if (cache->contains(*clave)) co_return cache->value(*clave);
    auto carga = cargarFoto(item, cargar);
    const std::optional<QImage> resultado = co_await std::move(carga);
    // Failures are stored too: an exercise whose picture could not be had is not requested again
    // for its next item in the same document.
    cache->insert(*clave, resultado);
    co_return resultado;
}

Bloque conMargen(Bloque contenido, QMarginsF margen) { return caja(std::move(contenido), Marco{.relleno = margen}); }

const QMarginsF kMargenTexto(4, 6, 4, 6);

Bloque celda(const QString &texto, Alinear alinear = Alinear::centro, bool titulo = false) {
    const Estilo estilo = titulo ? Estilo{9, true, false, kSecundario} : Estilo{11};
    return conMargen(documento::texto(texto, estilo, alinear), kMargenTexto);
}

QString oGuion(const std::optional<QString> &valor) { return valor ? *valor : QStringLiteral("-"); }

Bloque tablaDelDia(const RutinaModel &rutina, int dia, const CacheDeFotos &cache) {
    Tabla t;
    // The six widths, the headings and the cells of a row are matched by position, so a column has
    // to be added or removed in all three places.
    t.columnas = {Ancho::fijo(96),         Ancho::flexible(3), Ancho::flexible(1.1),
                  Ancho::flexible(1.2),    Ancho::flexible(1), Ancho::flexible(1)};
    t.alinearV = AlinearV::centro;
    t.lineas = kLineas;
    t.grosorLineas = 1;
    t.fondoEncabezado = kSombraEncabezado;
    t.encabezado = {espacio(0),
                    celda(QStringLiteral("EJERCICIO"), Alinear::izquierda, true),
                    celda(QStringLiteral("SERIES"), Alinear::centro, true),
                    celda(QStringLiteral("REPETICIONES"), Alinear::centro, true),
                    celda(QStringLiteral("PESO"), Alinear::centro, true),
                    celda(QStringLiteral("DESCANSO"), Alinear::centro, true)};
    for (const RutinaItemModel &item : rutina.delDia(dia)) {
        const std::optional<QString> clave = claveDe(item);
        // value() gives an empty optional for a key that is not there, the same as for a stored
        // failure.
        const std::optional<QImage> imagen = clave ? cache.value(*clave) : std::nullopt;
        Bloque foto = imagen ? documento::imagen(*imagen, QSizeF(0, 44)) : espacio(44);
        std::vector<Bloque> ejercicio{documento::texto(item.nombre, {11, true})};
        if (item.grupo) ejercicio.push_back(documento::texto(*item.grupo, {9, false, false, kSecundario}));
        if (item.notas && !item.notas->trimmed().isEmpty())
            ejercicio.push_back(documento::texto(*item.notas, {9, false, true}));
        t.filas.push_back({conMargen(std::move(foto), QMarginsF(4, 4, 4, 4)),
                           conMargen(columna(std::move(ejercicio)), kMargenTexto),
                           celda(item.series ? QString::number(*item.series) : QStringLiteral("-")),
                           celda(oGuion(item.repeticiones)), celda(oGuion(item.peso)), celda(oGuion(item.descanso))});
    }
    return tabla(std::move(t));
}

Documento documentoDeRutina(const QString &negocio, const RutinaModel &rutina, const QString &socio,
                            const CacheDeFotos &cache) {
    // A routine without a creation date is dated today. For 5 March 2024 the line below gives
    // "05/03/2024".
    const QDate d = (rutina.createdAt ? *rutina.createdAt : QDateTime::currentDateTime()).date();
    const QString fecha = dosDigitos(d.day()) + u'/' + dosDigitos(d.month()) + u'/' + QString::number(d.year());
    const std::vector<int> dias = rutina.dias();
    const bool variosDias = dias.size() > 1;

    Documento doc;
    doc.pagina = Pagina::a4(32);
    const Bloque encabezado =
        columna({fila({{Ancho::flexible(), texto(negocio, {18, true})},
                       {Ancho::ajustado(), texto(fecha, {10, false, false, kSecundario}, Alinear::derecha)}},
                      AlinearV::abajo),
                 regla(1, kSecundario, 16)});
    doc.encabezado = [encabezado](int, int) { return encabezado; }; // laid out once for every page
    doc.pie = [](int n, int m) {
        if (m < 2) return espacio(0);
        return columna({espacio(8), texto(paginaDe(n, m), {9, false, false, kSecundario}, Alinear::derecha)});
    };
    doc.cuerpo.push_back(texto(socio, {16, true}));
    doc.cuerpo.push_back(texto(rutina.nombre, {13, false, false, kSecundario}));
    if (rutina.objetivo && !rutina.objetivo->isEmpty()) {
        doc.cuerpo.push_back(espacio(4));
        doc.cuerpo.push_back(texto(QStringLiteral("Objetivo: ") + *rutina.objetivo, {11}));
    }
    if (rutina.notas && !rutina.notas->isEmpty()) {
        doc.cuerpo.push_back(espacio(4));
        doc.cuerpo.push_back(texto(*rutina.notas, {11}));
    }
    doc.cuerpo.push_back(espacio(12));
    for (int dia : dias) {
        if (variosDias)
            doc.cuerpo.push_back(
                columna({espacio(6), texto(QStringLiteral("Día ") + QString::number(dia), {14, true}), espacio(4)}));
        doc.cuerpo.push_back(tablaDelDia(rutina, dia, cache));
        doc.cuerpo.push_back(espacio(10));
    }
    return doc;
}

} // namespace

async::Task<Documento> rutinaDocumento(QString negocio, CargarImagen cargarImagen, RutinaModel rutina, QString socio) {
    // Runs before the pictures, so a font that fails to load ends the task before any request is
    // made.
    cargarFuentes();
    CacheDeFotos cache;
    for (const RutinaItemModel &item : rutina.items) {
        // Each picture is awaited before the next item starts, so a repeated exercise finds the
        // entry the first one left and is not requested twice.
        auto pedido = foto(item, cargarImagen, &cache);
        co_await std::move(pedido);
    }
    co_return documentoDeRutina(negocio, rutina, socio, cache);
}

async::Task<QByteArray> rutinaPdf(QString negocio, CargarImagen cargarImagen, RutinaModel rutina, QString socio) {
    // Copied before `rutina` is moved into the next call; reading its name afterwards would see a
    // moved-from object.
    const QString titulo = rutina.nombre;
    auto armado = rutinaDocumento(std::move(negocio), std::move(cargarImagen), std::move(rutina), std::move(socio));
    const Documento documento = co_await std::move(armado);
    co_return pdf(documento, titulo);
}

} // namespace rutina_pdf
