#include "controllers/mapa_de_escrituras.h"

#include "controllers/caja_controller.h"
#include "core/network/resultado_incierto.h"
#include "core/state/state.h"

#include <QCoreApplication>

#include <algorithm>
#include <coroutine>
#include <map>

namespace mapa_de_escrituras {

namespace {

using D = Dato;
using E = Escritura;

// What a customer's money moves: its record (the debt), its account, figures and sales.
#define CUENTA_DE_CLIENTE D::cliente, D::socio, D::cuentaDeCliente, D::estadisticasDeCliente, D::ventasDeCliente
// What a sale or a conversion to one moves: the sales, the register, stock and the customer.
#define VENTA_NUEVA D::ventas, D::estadisticasDeVentas, D::caja, D::articulos, D::articulo, D::faltantes, CUENTA_DE_CLIENTE

// Resumes the awaiting coroutine on the next turn of the UI loop, after what was queued before.
struct SiguienteVuelta {
    bool await_ready() const noexcept { return QCoreApplication::instance() == nullptr; }
    void await_suspend(std::coroutine_handle<> h) const {
        QMetaObject::invokeMethod(qApp, [h] { h.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept {}
};

struct Fila {
    const char *nombre;
    Efecto efecto;
};

const std::map<Escritura, Fila> &tabla() {
    static const std::map<Escritura, Fila> t{
        {E::ventaRegistrada, {"ventaRegistrada", {{D::caja, D::notificaciones, D::articulos, D::articulo, D::faltantes, CUENTA_DE_CLIENTE}, {}}}},
        {E::ventaAnulada, {"ventaAnulada", {{D::venta, D::ventas, D::caja, D::articulos, D::articulo, CUENTA_DE_CLIENTE}, {D::venta}}}},
        {E::facturaPedida, {"facturaPedida", {{D::venta, D::ventas}, {D::venta}}}},
        {E::notaDeCreditoEmitida,
         {"notaDeCreditoEmitida", {{D::notasDeCreditoDeVenta, D::venta, D::notasDeCredito, D::articulos, D::articulo, CUENTA_DE_CLIENTE}, {}}}},
        {E::cajaAbierta, {"cajaAbierta", {{D::caja}, {D::caja}}}},
        {E::movimientoDeCaja, {"movimientoDeCaja", {{D::caja}, {}}}},
        {E::cajaCerrada, {"cajaCerrada", {{D::caja}, {D::caja}}}},
        {E::cajaCerradaADistancia, {"cajaCerradaADistancia", {{D::terminales, D::caja, D::historialDeCaja}, {}}}},
        {E::terminalCambiada, {"terminalCambiada", {{D::terminales}, {}}}},
        {E::clienteCreado, {"clienteCreado", {{D::clientes, D::socios}, {}}}},
        {E::clienteEditado, {"clienteEditado", {{D::cliente, D::clientes, D::socio, D::socios}, {}}}},
        // A payment moves the debt, not what the customer bought.
        {E::pagoDeCliente,
         {"pagoDeCliente",
          {{D::cuentaDeCliente, D::cliente, D::socio, D::clientes, D::socios, D::caja}, {D::cuentaDeCliente, D::cliente, D::socio}}}},
        {E::socioCreado, {"socioCreado", {{D::socios, D::clientes}, {}}}},
        {E::socioEditado, {"socioEditado", {{D::socio, D::historialDeSocio, D::socios, D::cliente, D::clientes}, {}}}},
        {E::sociosImportados, {"sociosImportados", {{D::socios, D::clientes, D::socio, D::cliente}, {}}}},
        {E::servicioGuardado, {"servicioGuardado", {{D::servicios}, {}}}},
        {E::membresiaCobrada,
         {"membresiaCobrada",
          {{D::membresiasDeSocio, D::historialDeSocio, D::vencimientos, D::ventas, D::estadisticasDeVentas, D::caja, CUENTA_DE_CLIENTE},
           {D::membresiasDeSocio, D::cuentaDeCliente, D::cliente, D::socio}}}},
        {E::membresiaCambiada, {"membresiaCambiada", {{D::membresiasDeSocio, D::historialDeSocio, D::socio, D::vencimientos}, {}}}},
        {E::ingresoPermitido, {"ingresoPermitido", {{D::ingresos}, {}}}},
        {E::articuloGuardado, {"articuloGuardado", {{D::articulos, D::articulo, D::faltantes}, {}}}},
        {E::stockAjustado, {"stockAjustado", {{D::articulo, D::articulos, D::faltantes}, {}}}},
        {E::preciosActualizados, {"preciosActualizados", {{D::articulos, D::articulo}, {}}}},
        {E::articulosImportados, {"articulosImportados", {{D::articulos, D::articulo, D::faltantes}, {}}}},
        {E::compraRegistrada,
         {"compraRegistrada",
          {{D::compras, D::caja, D::articulos, D::articulo, D::faltantes, D::proveedores, D::proveedor, D::cuentaDeProveedor,
            D::comprasDeProveedor},
           {}}}},
        {E::compraAnulada,
         {"compraAnulada",
          {{D::compra, D::compras, D::caja, D::articulos, D::articulo, D::faltantes, D::proveedores, D::proveedor,
            D::cuentaDeProveedor, D::comprasDeProveedor},
           {D::compra}}}},
        {E::proveedorGuardado, {"proveedorGuardado", {{D::proveedor, D::proveedores}, {}}}},
        {E::pagoAProveedor,
         {"pagoAProveedor", {{D::cuentaDeProveedor, D::proveedor, D::proveedores, D::caja}, {D::cuentaDeProveedor, D::proveedor}}}},
        {E::remitoEmitido, {"remitoEmitido", {{D::remitos, D::articulos, D::articulo, D::faltantes}, {}}}},
        {E::remitoAnulado, {"remitoAnulado", {{D::remito, D::remitos, D::articulos, D::articulo, D::faltantes}, {D::remito}}}},
        {E::remitoConvertido, {"remitoConvertido", {{D::remito, D::remitos, VENTA_NUEVA}, {D::remito}}}},
        {E::presupuestoGuardado, {"presupuestoGuardado", {{D::presupuesto, D::presupuestos}, {}}}},
        {E::presupuestoDuplicado, {"presupuestoDuplicado", {{D::presupuestos}, {}}}},
        {E::presupuestoAnulado, {"presupuestoAnulado", {{D::presupuesto, D::presupuestos}, {D::presupuesto}}}},
        {E::presupuestoConvertido, {"presupuestoConvertido", {{D::presupuesto, D::presupuestos, VENTA_NUEVA}, {D::presupuesto}}}},
        {E::enlaceDePresupuesto, {"enlaceDePresupuesto", {{D::presupuesto}, {}}}},
        {E::rutinaGuardada, {"rutinaGuardada", {{D::rutinasDeSocio, D::rutina}, {}}}},
        {E::rutinaEliminada, {"rutinaEliminada", {{D::rutinasDeSocio}, {}}}},
        {E::ejercicioCreado, {"ejercicioCreado", {{D::ejerciciosPropios}, {}}}},
        {E::empleadoCambiado, {"empleadoCambiado", {{D::empleados}, {}}}},
        // The days of tolerance and notice decide who is about to expire.
        {E::configuracionDeIngresos, {"configuracionDeIngresos", {{D::configuracionDeIngresos, D::vencimientos}, {}}}},
        {E::tabletRevocada, {"tabletRevocada", {{D::tablets}, {}}}},
        {E::arcaConfigurada, {"arcaConfigurada", {{D::arca}, {}}}},
    };
    return t;
}

#undef VENTA_NUEVA
#undef CUENTA_DE_CLIENTE

} // namespace

const Efecto &efectoDe(Escritura escritura) { return tabla().at(escritura).efecto; }

QString nombre(Escritura escritura) { return QString::fromLatin1(tabla().at(escritura).nombre); }

const std::vector<Escritura> &todas() {
    static const std::vector<Escritura> lista = [] {
        std::vector<Escritura> v;
        for (const auto &[e, fila] : tabla()) v.push_back(e);
        return v;
    }();
    return lista;
}

const std::vector<Dato> &cambiados(Escritura escritura, std::exception_ptr error) {
    const Efecto &efecto = efectoDe(escritura);
    return !error || resultado_incierto::es(error) ? efecto.trasHacerse : efecto.trasRechazo;
}

void releer(const std::vector<Dato> &datos, const Claves &claves) {
    if (!state::hasContainer()) return;
    if (const auto core = state::container().core().lock()) releer(*core, datos, claves);
}

async::Task<void> despues(Escritura escritura, Claves claves, std::exception_ptr error) {
    if (!state::hasContainer()) co_return;
    bool enCaja = false;
    {
        const auto core = state::container().core().lock();
        if (!core) co_return;
        const std::vector<Dato> &datos = cambiados(escritura, error);
        enCaja = std::find(datos.begin(), datos.end(), Dato::caja) != datos.end();
        releer(*core, datos, claves);
    }
    if (!enCaja) co_return;
    // This computer's register is waited for: read once, in its turn among what a page shows
    // (its read starts on the next turn of the loop), or now when nothing held it.
    co_await SiguienteVuelta{};
    if (!state::hasContainer()) co_return;
    auto lectura = state::container().read(caja_controller::cajaControllerProvider.future());
    try {
        co_await std::move(lectura);
    } catch (...) {
        // The register's page shows the failure.
    }
}

} // namespace mapa_de_escrituras
