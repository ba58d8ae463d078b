// Which providers hold each datum of the map of writes.
#include "controllers/mapa_de_escrituras.h"

#include "controllers/articulos_controller.h"
#include "controllers/caja_controller.h"
#include "controllers/clientes_controller.h"
#include "controllers/compras_controller.h"
#include "controllers/notas_credito_controller.h"
#include "controllers/presupuestos_controller.h"
#include "controllers/proveedores_controller.h"
#include "controllers/remitos_controller.h"
#include "core/state/state.h"
#include "providers/arca_providers.h"
#include "providers/dispositivos_providers.h"
#include "providers/empleados_providers.h"
#include "providers/ingresos_providers.h"
#include "providers/notificaciones_providers.h"
#include "providers/rutinas_providers.h"
#include "providers/servicios_providers.h"
#include "providers/socios_providers.h"
#include "providers/vencimientos_providers.h"
#include "providers/ventas_providers.h"

namespace mapa_de_escrituras {

namespace {

using state::detail::ContainerCore;

// For providers with a single entry: the write's keys play no part, and the whole entry is marked
// to be read again.
template <typename P> void uno(ContainerCore &core, const P &provider) { core.invalidate(provider.key()); }

// The entry of `clave`, or every entry when the write does not say which.
template <typename F> void deFamilia(ContainerCore &core, const F &familia, const std::optional<QString> &clave) {
    // With `k.venta` set to "v9" only the entry for "v9" is invalidated; with no key, every entry
    // of the family is. Leaving a key out therefore costs extra reads but never leaves a stale
    // entry, whereas a wrong key would miss the right one.
    if (clave) core.invalidate(familia(*clave).key());
    else core.invalidateFamily(familia.identity());
}

// Every datum has its providers: a datum added without them does not compile.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
void releerUno(ContainerCore &c, Dato dato, const Claves &k) {
    // Each case returns a void call, so none falls through to the next; where a datum has several
    // providers, the earlier calls stand alone and the last one returns. Leaving out a `default`
    // keeps the compile check working.
    switch (dato) {
    case Dato::ventas: return uno(c, ventas_providers::ventasListProvider);
    // The sales figures come from three separate providers, and all three must be invalidated or
    // the figures on one page could disagree with one another.
    case Dato::estadisticasDeVentas:
        uno(c, ventas_providers::ventasEstadisticasProvider);
        uno(c, ventas_providers::ventasEstadisticasMensualesProvider);
        return uno(c, ventas_providers::productosMasVendidosProvider);
    case Dato::venta: return deFamilia(c, ventas_providers::ventaDetailProvider, k.venta);
    // Keyed by the sale, not by the credit note, so a write that knows its sale refreshes only
    // that sale's notes.
    case Dato::notasDeCreditoDeVenta: return deFamilia(c, notas_credito_controller::notasCreditoPorVentaProvider, k.venta);
    case Dato::notasDeCredito: return uno(c, notas_credito_controller::notasCreditoListProvider);
    case Dato::notificaciones: return uno(c, notificaciones_providers::notificacionesProvider);
    // Only marks the register; `despues` is what then waits for its new read.
    case Dato::caja: return uno(c, caja_controller::cajaControllerProvider);
    case Dato::historialDeCaja: return uno(c, caja_controller::cajaHistorialProvider);
    // The tills are read from the list of devices, so this datum has no provider of its own name.
    case Dato::terminales: return uno(c, dispositivos_providers::dispositivosListProvider);
    case Dato::clientes: return uno(c, clientes_controller::clientesListProvider);
    // From here on, customer data uses `k.cliente`: a payment by "c4" refreshes the detail and
    // account of "c4" and leaves the other customers' entries alone.
    case Dato::cliente: return deFamilia(c, clientes_controller::clienteDetailProvider, k.cliente);
    case Dato::cuentaDeCliente: return deFamilia(c, clientes_controller::clienteCuentaCorrienteProvider, k.cliente);
    case Dato::estadisticasDeCliente: return deFamilia(c, clientes_controller::clienteEstadisticasProvider, k.cliente);
    case Dato::ventasDeCliente: return deFamilia(c, clientes_controller::clienteVentasProvider, k.cliente);
    case Dato::socios: return uno(c, socios_providers::sociosListProvider);
    // The member's data also takes `k.cliente`, as `Claves` has no separate key for members; a
    // write on a member has to fill in that field or every member's entry is read again.
    case Dato::socio: return deFamilia(c, socios_providers::socioDetailProvider, k.cliente);
    case Dato::historialDeSocio: return deFamilia(c, socios_providers::socioHistorialProvider, k.cliente);
    case Dato::membresiasDeSocio: return deFamilia(c, servicios_providers::membresiasDeSocioProvider, k.cliente);
    // These two families are not keyed by anything in `Claves`, so they are invalidated whole. A
    // change in one member can move who appears in either of them.
    case Dato::vencimientos:
        c.invalidateFamily(vencimientos_providers::vencimientosProvider.identity());
        return c.invalidateFamily(vencimientos_providers::ausentesProvider.identity());
    // Whole family as well: the keys of a write do not tell which of its entries are affected.
    case Dato::ingresos: return c.invalidateFamily(ingresos_providers::ingresosDelDiaProvider.identity());
    // The full list and the active one are separate providers; saving a plan can change both, for
    // example when it stops being active.
    case Dato::servicios:
        uno(c, servicios_providers::serviciosTodosProvider);
        return uno(c, servicios_providers::serviciosActivosProvider);
    case Dato::articulos: return uno(c, articulos_controller::articulosListProvider);
    // An article's movements go stale together with its detail, so both take the same key. After a
    // sale without an article key, both families are invalidated for every article.
    case Dato::articulo:
        deFamilia(c, articulos_controller::articuloDetailProvider, k.articulo);
        return deFamilia(c, articulos_controller::articuloMovimientosProvider, k.articulo);
    // Independent of `articulos`: a write that changes stock has to list both, since invalidating
    // the articles does not name this provider.
    case Dato::faltantes: return uno(c, notificaciones_providers::faltantesProvider);
    case Dato::compras: return uno(c, compras_controller::comprasListProvider);
    case Dato::compra: return deFamilia(c, compras_controller::compraDetailProvider, k.compra);
    case Dato::proveedores: return uno(c, proveedores_controller::proveedoresListProvider);
    // A payment to supplier "p3" reaches this case and the next with `k.proveedor` set, so only
    // that supplier's detail and account are marked.
    case Dato::proveedor: return deFamilia(c, proveedores_controller::proveedorDetailProvider, k.proveedor);
    case Dato::cuentaDeProveedor: return deFamilia(c, proveedores_controller::proveedorCuentaCorrienteProvider, k.proveedor);
    case Dato::comprasDeProveedor: return deFamilia(c, proveedores_controller::proveedorComprasProvider, k.proveedor);
    case Dato::remitos: return uno(c, remitos_controller::remitosListProvider);
    case Dato::remito: return deFamilia(c, remitos_controller::remitoDetailProvider, k.remito);
    case Dato::presupuestos: return uno(c, presupuestos_controller::presupuestosListProvider);
    case Dato::presupuesto: return deFamilia(c, presupuestos_controller::presupuestoDetailProvider, k.presupuesto);
    // The list of routines belongs to the member and uses `k.cliente`, while a single routine uses
    // `k.rutina`. A write that changes both needs the two keys to avoid reading whole families.
    case Dato::rutinasDeSocio: return deFamilia(c, rutinas_providers::rutinasDelSocioProvider, k.cliente);
    case Dato::rutina: return deFamilia(c, rutinas_providers::rutinaProvider, k.rutina);
    case Dato::ejerciciosPropios: return uno(c, rutinas_providers::ejerciciosPropiosProvider);
    case Dato::empleados: return uno(c, empleados_providers::empleadosListProvider);
    case Dato::configuracionDeIngresos: return uno(c, ingresos_providers::gimnasioConfigProvider);
    case Dato::tablets: return uno(c, ingresos_providers::tabletsProvider);
    // The settings and the status are held apart, and a change of the settings can alter the
    // status.
    case Dato::arca:
        uno(c, arca_providers::arcaConfiguracionProvider);
        return uno(c, arca_providers::arcaEstadoProvider);
    }
}
#pragma GCC diagnostic pop

} // namespace

// Invalidates in the order of the list and returns without waiting for any read; a caller that
// needs the new value must await the provider itself, as `despues` does for the register. The
// caller must keep `core` alive during the call.
void releer(ContainerCore &core, const std::vector<Dato> &datos, const Claves &claves) {
    for (Dato d : datos) releerUno(core, d, claves);
}

QString nombre(Dato dato) {
    // Matched to `Dato` by position alone: `caja` is value 6 and takes the seventh text. A datum
    // inserted in the enumeration needs its text at the same place here, and unlike in `releerUno`
    // the compiler does not check it.
    static const char *const nombres[] = {
        "ventas", "estadisticasDeVentas", "venta", "notasDeCreditoDeVenta", "notasDeCredito", "notificaciones",
        "caja", "historialDeCaja", "terminales",
        "clientes", "cliente", "cuentaDeCliente", "estadisticasDeCliente", "ventasDeCliente",
        "socios", "socio", "historialDeSocio", "membresiasDeSocio", "vencimientos", "ingresos",
        "servicios",
        "articulos", "articulo", "faltantes",
        "compras", "compra",
        "proveedores", "proveedor", "cuentaDeProveedor", "comprasDeProveedor",
        "remitos", "remito", "presupuestos", "presupuesto",
        "rutinasDeSocio", "rutina", "ejerciciosPropios",
        "empleados", "configuracionDeIngresos", "tablets", "arca",
    };
    // The value indexes the array without a range check, so it must be a declared `Dato`, from 0
    // to 40.
    return QString::fromLatin1(nombres[static_cast<int>(dato)]);
}

} // namespace mapa_de_escrituras
