/*
 * Builds relative resource paths from a fixed prefix, one percent-encoded id and an optional fixed
 * suffix. The public functions differ only in the literals they pass to the helper path(), so the
 * encoding and the refusal of dot ids are decided in one place for all of them. No state is kept
 * and nothing is sent here: the caller gets a string, or InvalidIdError when the id is "." or
 * "..".
 */
#include "core/network/api_endpoints.h"

#include <QUrl>

namespace {

// Everything but letters, digits and - _ . ! ~ * ' ( ) is encoded. A dot segment cannot be
// encoded: "%2E" is decoded again before the request is sent.
QString path(const char *prefix, const QString &id, const char *suffix = "") {
    // Compares the whole raw id, before encoding. Ids that merely contain dots pass ("..." or
    // "1.5"), since only a segment made of exactly one or two dots is resolved away. An id spelled
    // "%2E" passes too: its percent sign is encoded, so it goes out as "%252E" and does not turn
    // into a dot.
    if (id == QLatin1String(".") || id == QLatin1String("..")) throw ApiEndpoints::InvalidIdError(id);
    // Only the id is encoded; prefix and suffix go in as written, so their slashes stay
    // separators. path("/clientes/", "a/b", "/pagos") gives "/clientes/a%2Fb/pagos". Characters
    // outside ASCII are encoded as their UTF-8 bytes ("ñ" becomes "%C3%B1"), which leaves pure
    // ASCII for fromLatin1. An empty id is not refused and leaves an empty segment, as in
    // "/clientes//pagos".
    return QLatin1String(prefix) + QString::fromLatin1(QUrl::toPercentEncoding(id, "!~*'()")) + QLatin1String(suffix);
}

} // namespace

// toStdString() yields UTF-8, so what() must be read back as UTF-8 to show an id with accents
// correctly.
ApiEndpoints::InvalidIdError::InvalidIdError(const QString &id)
    : std::invalid_argument("Identificador no válido: \"" + id.toStdString() + "\"") {}

QString ApiEndpoints::articulo(const QString &id) { return path("/articulos/", id); }
QString ApiEndpoints::articuloAjustarStock(const QString &id) { return path("/articulos/", id, "/ajustar-stock"); }
QString ApiEndpoints::articuloMovimientos(const QString &id) { return path("/articulos/", id, "/movimientos"); }
// The id follows a second fixed segment. A value with a slash, such as "12/5", stays one segment:
// "/articulos/buscar-codigo/12%2F5".
QString ApiEndpoints::articuloBuscarCodigo(const QString &id) { return path("/articulos/buscar-codigo/", id); }
QString ApiEndpoints::cliente(const QString &id) { return path("/clientes/", id); }
QString ApiEndpoints::clientePagos(const QString &id) { return path("/clientes/", id, "/pagos"); }
QString ApiEndpoints::clienteCuentaCorriente(const QString &id) { return path("/clientes/", id, "/cuenta-corriente"); }
QString ApiEndpoints::clienteEstadisticas(const QString &id) { return path("/clientes/", id, "/estadisticas"); }
QString ApiEndpoints::clienteVentas(const QString &id) { return path("/clientes/", id, "/ventas"); }
QString ApiEndpoints::compra(const QString &id) { return path("/compras/", id); }
QString ApiEndpoints::compraAnular(const QString &id) { return path("/compras/", id, "/anular"); }
QString ApiEndpoints::dispositivoReactivar(const QString &id) { return path("/dispositivos/", id, "/reactivar"); }
QString ApiEndpoints::dispositivoDesactivar(const QString &id) { return path("/dispositivos/", id, "/desactivar"); }
QString ApiEndpoints::dispositivoCerrarCaja(const QString &id) { return path("/dispositivos/", id, "/cerrar-caja"); }
QString ApiEndpoints::empleado(const QString &id) { return path("/empleados/", id); }
// From here to tablet() the paths lie under "/gimnasio/", which the function names do not show.
QString ApiEndpoints::ejercicioImagen(const QString &id) { return path("/gimnasio/ejercicios/", id, "/imagen"); }
QString ApiEndpoints::membresiaCancelar(const QString &id) { return path("/gimnasio/membresias/", id, "/cancelar"); }
QString ApiEndpoints::membresiaCongelar(const QString &id) { return path("/gimnasio/membresias/", id, "/congelar"); }
QString ApiEndpoints::membresiaDescongelar(const QString &id) { return path("/gimnasio/membresias/", id, "/descongelar"); }
QString ApiEndpoints::rutina(const QString &id) { return path("/gimnasio/rutinas/", id); }
QString ApiEndpoints::rutinaEnlace(const QString &id) { return path("/gimnasio/rutinas/", id, "/enlace"); }
QString ApiEndpoints::servicio(const QString &id) { return path("/gimnasio/servicios/", id); }
QString ApiEndpoints::socio(const QString &id) { return path("/gimnasio/socios/", id); }
// The id here is the one placed after "socios"; rutina() puts its id after "rutinas" instead, so
// the two ids are not interchangeable.
QString ApiEndpoints::socioRutinas(const QString &id) { return path("/gimnasio/socios/", id, "/rutinas"); }
QString ApiEndpoints::socioMembresias(const QString &id) { return path("/gimnasio/socios/", id, "/membresias"); }
QString ApiEndpoints::socioHistorial(const QString &id) { return path("/gimnasio/socios/", id, "/historial"); }
QString ApiEndpoints::socioIngresos(const QString &id) { return path("/gimnasio/socios/", id, "/ingresos"); }
QString ApiEndpoints::socioDejarPasar(const QString &id) { return path("/gimnasio/socios/", id, "/dejar-pasar"); }
QString ApiEndpoints::tablet(const QString &id) { return path("/gimnasio/tablets/", id); }
QString ApiEndpoints::presupuesto(const QString &id) { return path("/presupuestos/", id); }
QString ApiEndpoints::presupuestoAnular(const QString &id) { return path("/presupuestos/", id, "/anular"); }
QString ApiEndpoints::presupuestoConvertirVenta(const QString &id) { return path("/presupuestos/", id, "/convertir-venta"); }
QString ApiEndpoints::presupuestoEnlace(const QString &id) { return path("/presupuestos/", id, "/enlace"); }
QString ApiEndpoints::presupuestoDuplicar(const QString &id) { return path("/presupuestos/", id, "/duplicar"); }
QString ApiEndpoints::proveedor(const QString &id) { return path("/proveedores/", id); }
QString ApiEndpoints::proveedorPagos(const QString &id) { return path("/proveedores/", id, "/pagos"); }
QString ApiEndpoints::proveedorCuentaCorriente(const QString &id) { return path("/proveedores/", id, "/cuenta-corriente"); }
QString ApiEndpoints::proveedorCompras(const QString &id) { return path("/proveedores/", id, "/compras"); }
QString ApiEndpoints::remito(const QString &id) { return path("/remitos/", id); }
QString ApiEndpoints::remitoAnular(const QString &id) { return path("/remitos/", id, "/anular"); }
QString ApiEndpoints::remitoConvertirVenta(const QString &id) { return path("/remitos/", id, "/convertir-venta"); }
// The id sits between two fixed parts: for "X1" the path is
// "/tenant/mercadopago/devices/X1/modo-integrado".
QString ApiEndpoints::mercadoPagoModoIntegrado(const QString &id) { return path("/tenant/mercadopago/devices/", id, "/modo-integrado"); }
// No suffix despite the function's name: the path ends with the id itself.
QString ApiEndpoints::mercadoPagoPaymentIntentStatus(const QString &id) { return path("/tenant/mercadopago/payment-intent/", id); }
QString ApiEndpoints::venta(const QString &id) { return path("/ventas/", id); }
QString ApiEndpoints::ventaAnular(const QString &id) { return path("/ventas/", id, "/anular"); }
QString ApiEndpoints::ventaNotasCredito(const QString &id) { return path("/ventas/", id, "/notas-credito"); }
QString ApiEndpoints::ventaFacturar(const QString &id) { return path("/ventas/", id, "/facturar"); }
// The suffix holds two segments. Its inner slash survives because suffixes are not encoded, so id
// "7" gives "/ventas/7/factura/enlace".
QString ApiEndpoints::ventaFacturaEnlace(const QString &id) { return path("/ventas/", id, "/factura/enlace"); }
