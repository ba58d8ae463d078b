/*
 * Turns the typed inputs of the article form into the JSON body of the request, or into the first
 * reason to refuse it. The description is checked first, then the three amounts pass through
 * leerImporte() in a fixed order, then the promotional price is compared with the sale price. The
 * body is filled only after that, so a refusal never leaves a half-built one. Nothing here keeps
 * state between calls.
 */
#include "screens/articulos/articulo_form_cuerpo.h"

#include "core/formato/dinero.h"
#include "core/widgets/campo_monto.h"

namespace articulo_form {

namespace {

// The cents of an amount input: none for a blank text (the caller decides), a refusal for a
// text that does not read as money.
std::variant<std::optional<qint64>, Rechazo> leerImporte(const QString &texto, Campo campo) {
    if (texto.trimmed().isEmpty()) return std::optional<qint64>();
    if (const std::optional<qint64> c = CampoMonto::leer(texto)) return c;
    return Rechazo{campo, kImporteInvalido, true};
}

// The whole trimmed text must be an integer: " 12 " gives 12, while "", "3,5" and "12 u" give
// none. Each caller decides what none stands for.
std::optional<qint64> enteroDe(const QString &texto) {
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

OrderedJson fechaONull(const std::optional<QDateTime> &fecha) {
    if (!fecha) return nullptr;
    return fecha->date().toString(Qt::ISODate);
}

} // namespace

std::variant<OrderedJson, Rechazo> cuerpo(const Entrada &e) {
    const QString descripcion = e.descripcion.trimmed();
    if (descripcion.isEmpty()) return Rechazo{Campo::descripcion, QStringLiteral("La descripción es obligatoria")};

    // The positions are fixed by campos: 0 is the cost, 1 the sale price and 2 the promotional
    // price. The reads below depend on that order.
    std::optional<qint64> importes[3];
    const std::pair<const QString *, Campo> campos[3] = {{&e.precioCosto, Campo::precioCosto},
                                                          {&e.precioVenta, Campo::precioVenta},
                                                          {&e.precioPromocional, Campo::precioPromocional}};
    for (int i = 0; i < 3; ++i) {
        auto leido = leerImporte(*campos[i].first, campos[i].second);
        if (auto *rechazo = std::get_if<Rechazo>(&leido)) return *rechazo;
        importes[i] = std::get<std::optional<qint64>>(leido);
    }
    const qint64 costo = importes[0].value_or(0);
    const qint64 venta = importes[1].value_or(0);
    const std::optional<qint64> promocional = importes[2];
    // Equal prices are refused too: with a sale price of 1000 cents, 1000 fails and 999 passes. A
    // blank sale price counts as 0 here, so even a promotional price of 0 is refused.
    if (promocional && *promocional >= venta)
        return Rechazo{Campo::precioPromocional, QStringLiteral("El precio promocional debe ser menor al precio de venta")};

    OrderedJson body;
    body["descripcion"] = descripcion;
    const std::pair<const char *, const QString *> textos[] = {
        {"codigo_barras", &e.codigoBarras}, {"marca", &e.marca}, {"rubro", &e.rubro}, {"imagen_url", &e.imagenUrl}};
    for (const auto &[clave, texto] : textos)
        if (const QString t = texto->trimmed(); !t.isEmpty()) body[clave] = t;
    body["precio_costo"] = costo;
    body["precio_venta"] = venta;
    body["precio_promocional"] = promocional ? OrderedJson(*promocional) : OrderedJson();
    body["promocion_desde"] = fechaONull(e.promocionDesde);
    body["promocion_hasta"] = fechaONull(e.promocionHasta);
    // Two levels of absence: no optional at all means the form is editing, and a blank text means
    // nothing was typed. Both leave the key out.
    if (e.stockInicial && !e.stockInicial->trimmed().isEmpty()) body["stock_inicial"] = enteroDe(*e.stockInicial).value_or(0);
    const std::optional<qint64> minimo = enteroDe(e.stockMinimo);
    body["stock_minimo"] = minimo ? OrderedJson(*minimo) : OrderedJson();
    body["alicuota_iva"] = e.alicuotaIva;
    return body;
}

// The first character of the money text is its "$", which a price input must not hold.
QString pesosConPunto(qint64 centavos) { return dinero::texto(centavos).mid(1); }

} // namespace articulo_form
