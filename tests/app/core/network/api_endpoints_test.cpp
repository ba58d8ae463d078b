/*
 * Runs a table of URL path builders through shared checks, so a rule proved for one builder is
 * proved for every row. Each row pairs a function with the path it must return for one sample id.
 * The first test compares those paths, the second feeds ids with reserved characters and expects
 * them percent-encoded, and the third expects dot ids to throw. The tests only read the table, so
 * they can run in any order.
 */
#include "core/network/api_endpoints.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Builder {
    // Printed when a check fails, since the loops would otherwise not tell which row broke.
    const char *name;
    std::function<QString(const QString &)> build;
    const char *expected; // for the id "7f3c"
};

// Takes the label and the function from one token, so they cannot drift apart. The function must
// not be overloaded, or its conversion to std::function would be ambiguous.
#define B(fn, path) Builder{#fn, ApiEndpoints::fn, path}

const Builder kBuilders[] = {
    B(articulo, "/articulos/7f3c"),
    B(articuloAjustarStock, "/articulos/7f3c/ajustar-stock"),
    B(articuloMovimientos, "/articulos/7f3c/movimientos"),
    B(articuloBuscarCodigo, "/articulos/buscar-codigo/7f3c"),
    B(cliente, "/clientes/7f3c"),
    B(clientePagos, "/clientes/7f3c/pagos"),
    B(clienteCuentaCorriente, "/clientes/7f3c/cuenta-corriente"),
    B(clienteEstadisticas, "/clientes/7f3c/estadisticas"),
    B(clienteVentas, "/clientes/7f3c/ventas"),
    B(compra, "/compras/7f3c"),
    B(compraAnular, "/compras/7f3c/anular"),
    B(dispositivoReactivar, "/dispositivos/7f3c/reactivar"),
    B(dispositivoDesactivar, "/dispositivos/7f3c/desactivar"),
    B(dispositivoCerrarCaja, "/dispositivos/7f3c/cerrar-caja"),
    B(empleado, "/empleados/7f3c"),
    B(ejercicioImagen, "/gimnasio/ejercicios/7f3c/imagen"),
    B(membresiaCancelar, "/gimnasio/membresias/7f3c/cancelar"),
    B(membresiaCongelar, "/gimnasio/membresias/7f3c/congelar"),
    B(membresiaDescongelar, "/gimnasio/membresias/7f3c/descongelar"),
    B(rutina, "/gimnasio/rutinas/7f3c"),
    B(rutinaEnlace, "/gimnasio/rutinas/7f3c/enlace"),
    B(servicio, "/gimnasio/servicios/7f3c"),
    B(socio, "/gimnasio/socios/7f3c"),
    B(socioRutinas, "/gimnasio/socios/7f3c/rutinas"),
    B(socioMembresias, "/gimnasio/socios/7f3c/membresias"),
    B(socioHistorial, "/gimnasio/socios/7f3c/historial"),
    B(socioIngresos, "/gimnasio/socios/7f3c/ingresos"),
    B(socioDejarPasar, "/gimnasio/socios/7f3c/dejar-pasar"),
    B(tablet, "/gimnasio/tablets/7f3c"),
    B(presupuesto, "/presupuestos/7f3c"),
    B(presupuestoAnular, "/presupuestos/7f3c/anular"),
    B(presupuestoConvertirVenta, "/presupuestos/7f3c/convertir-venta"),
    B(presupuestoEnlace, "/presupuestos/7f3c/enlace"),
    B(presupuestoDuplicar, "/presupuestos/7f3c/duplicar"),
    B(proveedor, "/proveedores/7f3c"),
    B(proveedorPagos, "/proveedores/7f3c/pagos"),
    B(proveedorCuentaCorriente, "/proveedores/7f3c/cuenta-corriente"),
    B(proveedorCompras, "/proveedores/7f3c/compras"),
    B(remito, "/remitos/7f3c"),
    B(remitoAnular, "/remitos/7f3c/anular"),
    B(remitoConvertirVenta, "/remitos/7f3c/convertir-venta"),
    B(mercadoPagoModoIntegrado, "/tenant/mercadopago/devices/7f3c/modo-integrado"),
    B(mercadoPagoPaymentIntentStatus, "/tenant/mercadopago/payment-intent/7f3c"),
    B(venta, "/ventas/7f3c"),
    B(ventaAnular, "/ventas/7f3c/anular"),
    B(ventaNotasCredito, "/ventas/7f3c/notas-credito"),
    B(ventaFacturar, "/ventas/7f3c/facturar"),
    B(ventaFacturaEnlace, "/ventas/7f3c/factura/enlace"),
};

#undef B

} // namespace

TEST(ApiEndpoints, EveryBuilderAnswersItsPath) {
    // Pins the table size: adding or removing a row means changing this number too.
    EXPECT_EQ(std::size(kBuilders), 48u);
    for (const auto &b : kBuilders) EXPECT_EQ(b.build(QStringLiteral("7f3c")), QString::fromUtf8(b.expected)) << b.name;
}

TEST(ApiEndpoints, IdentifierIsEncodedAsOnePathSegment) {
    // Slash, question mark, hash and percent would otherwise change how the URL is split or
    // decoded. Non-ASCII text is encoded per UTF-8 byte, so "ñ" becomes %C3%B1. The percent sign
    // is encoded as well, so ids must be passed raw: "a%2Fb" would come out as "a%252Fb". An empty
    // id does not throw and leaves a trailing slash.
    struct Case {
        QString id;
        QString path;
    } cases[] = {
        {"a/b", "/clientes/a%2Fb"},
        {"9a1e0c4e-2b7d-4f7c-9b1a-3c2d1e0f9a8b", "/clientes/9a1e0c4e-2b7d-4f7c-9b1a-3c2d1e0f9a8b"},
        {"../caja", "/clientes/..%2Fcaja"},
        {"x?y#z&w=1", "/clientes/x%3Fy%23z%26w%3D1"},
        {"50%", "/clientes/50%25"},
        {"ñ+ü", "/clientes/%C3%B1%2B%C3%BC"},
        {"", "/clientes/"},
    };
    for (const auto &c : cases) EXPECT_EQ(ApiEndpoints::cliente(c.id), c.path) << c.id.toStdString();
    // Every builder applies the same encoding.
    for (const auto &b : kBuilders) EXPECT_TRUE(b.build("a/b").contains("/a%2Fb")) << b.name;
    // A space becomes %20, not "+", and the fixed suffix after the id stays unencoded.
    EXPECT_EQ(ApiEndpoints::mercadoPagoModoIntegrado("PAX A910/1"),
              "/tenant/mercadopago/devices/PAX%20A910%2F1/modo-integrado");
    EXPECT_EQ(ApiEndpoints::articuloBuscarCodigo("7790001234567"), "/articulos/buscar-codigo/7790001234567");
}

// Encoding cannot neutralise these ids, because dots are unreserved characters and URL
// normalisation resolves them: "/ventas/../anular" would turn into "/anular". Hence the exception.
TEST(ApiEndpoints, DotSegmentIdsAreRefusedByEveryBuilder) {
    for (const auto &b : kBuilders) {
        EXPECT_THROW(b.build(QStringLiteral("..")), ApiEndpoints::InvalidIdError) << b.name;
        EXPECT_THROW(b.build(QStringLiteral(".")), ApiEndpoints::InvalidIdError) << b.name;
        // Three dots are an ordinary segment. The expected path comes from swapping the sample id,
        // which works because it occurs exactly once in each path.
        EXPECT_EQ(b.build(QStringLiteral("...")), b.build(QStringLiteral("7f3c")).replace("7f3c", "...")) << b.name;
    }
    try {
        ApiEndpoints::articuloBuscarCodigo(QStringLiteral(".."));
    } catch (const ApiEndpoints::InvalidIdError &e) {
        EXPECT_STREQ(e.what(), "Identificador no válido: \"..\"");
    }
}
