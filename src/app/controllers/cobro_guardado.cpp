/*
 * Turns the sale in progress into a JSON file and back, so that it outlives the run. escribir
 * picks the lines to keep and writes them with the charge, or removes the file when nothing is
 * held. recuperar parses the file through desdeJson, then has comprobar apply the cart's limits,
 * and hands over either a complete Guardado or none. Failures while parsing or checking are thrown
 * and end in one catch, which moves the file aside. The keys written here must stay in step with
 * those read back, including by the models' fromJson.
 */
#include "controllers/cobro_guardado.h"

#include "controllers/cart_controller.h"
#include "core/json/json_read.h"
#include "core/offline/archivo_json.h"
#include "core/offline/database_location.h"
#include "models/total_con_descuento.h"
#include "providers/sync_providers.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cobro_guardado {

namespace {

constexpr auto kArchivoCobroEnCurso = "cobro_en_curso.json";

// Prices are stored with the line, so a recovered sale has the amounts it was rung up with even if
// the article has changed since.
OrderedJson articuloJson(const ArticuloModel &a) {
    OrderedJson j;
    j["id"] = a.id;
    j["descripcion"] = a.descripcion;
    j["codigo_barras"] = a.codigoBarras ? OrderedJson(*a.codigoBarras) : OrderedJson();
    j["precio_costo"] = a.precioCosto;
    j["precio_venta"] = a.precioVenta;
    j["precio_vigente"] = a.precioVigente;
    j["alicuota_iva"] = a.alicuotaIva;
    return j;
}

// Only these four fields of the customer survive a restart. The discount has to be among them,
// because comprobar recomputes the discounted total from it.
OrderedJson clienteJson(const ClienteModel &c) {
    OrderedJson j;
    j["id"] = c.id;
    j["nombre"] = c.nombre;
    j["condicion_iva"] = c.condicionIva;
    j["porcentaje_descuento"] = c.porcentajeDescuento;
    return j;
}

template <typename T> OrderedJson jsonOpcional(const std::optional<T> &v) { return v ? OrderedJson(*v) : OrderedJson(); }

// How the sale was sent; its id is "venta_id" and its lines are "items".
OrderedJson envioJson(const NuevaVenta &v) {
    OrderedJson j;
    j["forma_pago"] = v.formaPago;
    j["facturar"] = v.facturar;
    j["cliente_id"] = jsonOpcional(v.clienteId);
    j["mp_order_id"] = jsonOpcional(v.mpOrderId);
    return j;
}

// Takes the id and the lines from g instead of from j, so desdeJson must have filled both before
// calling this.
NuevaVenta envioDesdeJson(const Json &j, const Guardado &g) {
    using namespace json_read;
    object(j);
    // Without its id the sale could not be sent again as the same one, so the whole file is
    // rejected.
    if (!g.venta.ventaId) throw TypeError("venta_id");
    const QString forma = text(j, "forma_pago");
    if (forma.isEmpty()) throw TypeError("forma_pago");
    return NuevaVenta{.clienteId = optText(j, "cliente_id"),
                      .facturar = boolean(j, "facturar"),
                      .formaPago = forma,
                      .id = g.venta.ventaId,
                      .items = g.items,
                      .mpOrderId = optText(j, "mp_order_id")};
}

// Throws on the first field that is missing or malformed, and the half-filled Guardado is dropped
// with the exception. The order matters: "envio" comes last because it reuses the id and the
// lines.
Guardado desdeJson(const Json &j) {
    using namespace json_read;
    object(j);
    Guardado g;
    g.venta.ventaId = optText(j, "venta_id");
    g.venta.mpOrderId = optText(j, "mp_order_id");
    g.venta.montoCobrado = optInteger(j, "monto_cobrado");
    if (const Json *c = optMember(j, "cliente")) g.venta.cliente = ClienteModel::fromJson(*c);
    if (const Json *i = optMember(j, "intento_point"))
        g.venta.intentoPoint = IntentoPoint{text(*i, "id"), text(*i, "terminal_id"), integer(*i, "monto")};
    for (const Json &linea : array(j, "items")) {
        object(linea);
        const qint64 cantidad = integer(linea, "cantidad");
        // The cart removes a line at 0, so a lower quantity than 1 cannot have come from it.
        if (cantidad < 1) throw TypeError("cantidad");
        g.items.push_back(CartItem{ArticuloModel::fromJson(member(linea, "articulo")), cantidad});
    }
    // Files of a held card charge only have none.
    if (const Json *e = optMember(j, "envio"); e && !e->is_null()) g.venta.envio = envioDesdeJson(*e, g);
    return g;
}

// The cart's own bounds: what it could not hold, or a charge of nothing, is damage.
void comprobar(const Guardado &g) {
    using json_read::TypeError;
    // Accepts 1 to 2^53 cents, both included.
    const auto montoValido = [](qint64 monto) { return monto > 0 && monto <= cart_controller::kTotalMaximo; };
    for (const CartItem &item : g.items) {
        const ArticuloModel &a = item.articulo;
        // Prices are checked line by line because the total alone could hide a negative one: lines
        // of 5000 and -2000 would add up to 3000 and pass below.
        if (a.precioVigente < 0 || a.precioVenta < 0 || a.precioCosto < 0) throw TypeError("precio negativo");
    }
    const std::optional<qint64> total = cart_controller::totalExacto(g.items);
    if (!total || *total <= 0) throw TypeError("total");
    // A sale with no customer counts as having a 0 % discount.
    const qint64 porcentaje = g.venta.cliente ? g.venta.cliente->porcentajeDescuento : 0;
    if (!total_con_descuento::porcentajeValido(porcentaje)) throw TypeError("porcentaje_descuento");
    // A card is never charged nothing; a sale sent may be of a customer's whole discount.
    if (g.venta.cobroRetenido() && total_con_descuento::aplicar(*total, porcentaje) <= 0)
        throw TypeError("total con descuento");
    if (g.venta.montoCobrado && !montoValido(*g.venta.montoCobrado)) throw TypeError("monto_cobrado");
    if (g.venta.intentoPoint && !montoValido(g.venta.intentoPoint->monto)) throw TypeError("intento_point.monto");
}

} // namespace

// Uses the folder that holds the business's database file, so each business keeps its own files
// there. A failed lookup is answered like a missing session: callers get none and have nowhere to
// store.
std::optional<QString> directorioDeLaSesion(state::Ref &ref) {
    const std::optional<QString> negocio = sync_providers::detail::negocioDeLaSesion(ref);
    if (!negocio) return std::nullopt;
    try {
        return QFileInfo(database_location::databaseFile(*negocio)).path();
    } catch (const database_location::LookupError &) {
        return std::nullopt;
    }
}

std::optional<QString> archivoDeLaSesion(state::Ref &ref) {
    const std::optional<QString> directorio = directorioDeLaSesion(ref);
    if (!directorio) return std::nullopt;
    // Only builds the path; the file need not exist.
    return QDir(*directorio).filePath(QString::fromLatin1(kArchivoCobroEnCurso));
}

bool escribir(const QString &archivo, const VentaEnCurso &venta, const std::vector<CartItem> &carrito) {
    // Once the sale is settled the file must go, or the next run would offer to finish it again.
    // The answer is then whether the removal worked.
    if (!venta.guardada()) return archivo_json::borrar(archivo);
    // A sale sent keeps the lines it was sent with.
    const std::vector<CartItem> &items = venta.envio ? venta.envio->items : carrito;
    OrderedJson j;
    j["venta_id"] = jsonOpcional(venta.ventaId);
    j["mp_order_id"] = jsonOpcional(venta.mpOrderId);
    j["monto_cobrado"] = jsonOpcional(venta.montoCobrado);
    j["cliente"] = venta.cliente ? clienteJson(*venta.cliente) : OrderedJson();
    if (venta.intentoPoint) {
        j["intento_point"] = {{"id", venta.intentoPoint->id.toStdString()},
                              {"terminal_id", venta.intentoPoint->terminalId.toStdString()},
                              {"monto", venta.intentoPoint->monto}};
    } else {
        j["intento_point"] = nullptr;
    }
    // Created as an array so that a sale without lines is written as [] and not as null.
    OrderedJson lineas = OrderedJson::array();
    for (const CartItem &item : items) lineas.push_back({{"articulo", articuloJson(item.articulo)}, {"cantidad", item.cantidad}});
    j["items"] = std::move(lineas);
    j["envio"] = venta.envio ? envioJson(*venta.envio) : OrderedJson();
    return archivo_json::escribir(archivo, j);
}

Recuperado recuperar(const QString &archivo) {
    QFile file(archivo);
    // A missing file, or one that cannot be opened, is not reported as damaged and stays where it
    // is.
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return {};
    try {
        Guardado g = desdeJson(json::parse(file.readAll()));
        // Tested before comprobar, so a file that holds nothing pending is ignored instead of
        // being judged by its lines and set aside.
        if (!g.venta.guardada()) return {};
        comprobar(g);
        return {.guardado = std::move(g)};
    } catch (const std::exception &e) {
        qWarning() << "cobro_guardado: archivo dañado:" << e.what();
    }
    // Closed before the move, because Windows can refuse to rename a file that is still open.
    file.close();
    // Never loaded in part and never lost: kept aside for whoever looks into it.
    return {.danado = true, .apartadoComo = archivo_json::apartar(archivo, QStringLiteral("danado"))};
}

} // namespace cobro_guardado
