/*
 * Holds the table that says, for each write, which data to read again once it was done and which
 * once it was refused, and carries out that rereading. `registrar` calls `despues` when a write
 * ends; `cambiados` picks the list from the error, `releer` invalidates the providers behind it,
 * and the register, if listed, is then awaited. The table is built once, on first use, and the
 * names and the list of all writes come from it too. A separate atomic counter tracks the writes
 * still running.
 */
#include "controllers/mapa_de_escrituras.h"

#include "controllers/caja_controller.h"
#include "core/network/resultado_incierto.h"
#include "core/state/state.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <coroutine>
#include <map>
#include <stdexcept>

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
    // With no application object there is no loop to post to, so the coroutine goes on without
    // suspending; otherwise it would wait forever.
    bool await_ready() const noexcept { return QCoreApplication::instance() == nullptr; }
    void await_suspend(std::coroutine_handle<> h) const {
        // The queued call runs on the thread of `qApp`, whichever thread suspended. The handle is
        // copied into the lambda because this awaiter is no longer needed once the coroutine
        // resumes.
        QMetaObject::invokeMethod(qApp, [h] { h.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept {}
};

// Atomic because writes may start and end on different threads.
std::atomic<int> enCursoAhora{0};

struct Fila {
    // Points to a string literal, so rows can be copied without owning the text.
    const char *nombre;
    Efecto efecto;
};

// Every write has its row: a write added without one does not compile.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
Fila filaDe(Escritura escritura) {
    // In each row the first list is read after the write was done or its outcome is unknown, the
    // second after a refusal. There is no `default`, since one would silence the compile check on
    // missing rows.
    switch (escritura) {
    // The macros expand to eleven data, and with `notificaciones` a sale rereads twelve. A refused
    // sale rereads nothing.
    case E::ventaRegistrada: return {"ventaRegistrada", {{VENTA_NUEVA, D::notificaciones}, {}}};
    // A refusal can mean that the sale was already different from what the page showed, so the
    // sale itself is read again then as well.
    case E::ventaAnulada: return {"ventaAnulada", {{D::venta, D::ventas, D::caja, D::articulos, D::articulo, CUENTA_DE_CLIENTE}, {D::venta}}};
    case E::facturaPedida: return {"facturaPedida", {{D::venta, D::ventas}, {D::venta}}};
    case E::notaDeCreditoEmitida: return {"notaDeCreditoEmitida", {{D::notasDeCreditoDeVenta, D::venta, D::notasDeCredito, D::articulos, D::articulo, CUENTA_DE_CLIENTE}, {}}};
    case E::cajaAbierta: return {"cajaAbierta", {{D::caja}, {D::caja}}};
    case E::movimientoDeCaja: return {"movimientoDeCaja", {{D::caja}, {}}};
    case E::cajaCerrada: return {"cajaCerrada", {{D::caja}, {D::caja}}};
    case E::cajaCerradaADistancia: return {"cajaCerradaADistancia", {{D::terminales, D::caja, D::historialDeCaja}, {}}};
    case E::terminalCambiada: return {"terminalCambiada", {{D::terminales}, {}}};
    // A new record has no detail on show yet, so only the lists are read. Both lists appear
    // because a customer and a member are the same record.
    case E::clienteCreado: return {"clienteCreado", {{D::clientes, D::socios}, {}}};
    case E::clienteEditado: return {"clienteEditado", {{D::cliente, D::clientes, D::socio, D::socios}, {}}};
    // A payment moves the debt, not what the customer bought.
    case E::pagoDeCliente: return {"pagoDeCliente",
         {{D::cuentaDeCliente, D::cliente, D::socio, D::clientes, D::socios, D::caja}, {D::cuentaDeCliente, D::cliente, D::socio}}};
    case E::socioCreado: return {"socioCreado", {{D::socios, D::clientes}, {}}};
    case E::socioEditado: return {"socioEditado", {{D::socio, D::historialDeSocio, D::socios, D::cliente, D::clientes}, {}}};
    case E::sociosImportados: return {"sociosImportados", {{D::socios, D::clientes, D::socio, D::cliente}, {}}};
    case E::servicioGuardado: return {"servicioGuardado", {{D::servicios}, {}}};
    // Charging a membership is also a sale, so it touches the sales, the register and the
    // customer's account besides the member's memberships and expiry dates.
    case E::membresiaCobrada: return {"membresiaCobrada",
         {{D::membresiasDeSocio, D::historialDeSocio, D::vencimientos, D::ventas, D::estadisticasDeVentas, D::caja, CUENTA_DE_CLIENTE},
         {D::membresiasDeSocio, D::cuentaDeCliente, D::cliente, D::socio}}};
    case E::membresiaCambiada: return {"membresiaCambiada", {{D::membresiasDeSocio, D::historialDeSocio, D::socio, D::vencimientos}, {}}};
    case E::ingresoPermitido: return {"ingresoPermitido", {{D::ingresos}, {}}};
    case E::articuloGuardado: return {"articuloGuardado", {{D::articulos, D::articulo, D::faltantes}, {}}};
    case E::stockAjustado: return {"stockAjustado", {{D::articulo, D::articulos, D::faltantes}, {}}};
    case E::preciosActualizados: return {"preciosActualizados", {{D::articulos, D::articulo}, {}}};
    case E::articulosImportados: return {"articulosImportados", {{D::articulos, D::articulo, D::faltantes}, {}}};
    // A purchase can move many articles, and no article key comes with it when it is sent again,
    // so `articulo` then covers every article's entry.
    case E::compraRegistrada: return {"compraRegistrada",
         {{D::compras, D::caja, D::articulos, D::articulo, D::faltantes, D::proveedores, D::proveedor, D::cuentaDeProveedor,
         D::comprasDeProveedor},
         {}}};
    case E::compraAnulada: return {"compraAnulada",
         {{D::compra, D::compras, D::caja, D::articulos, D::articulo, D::faltantes, D::proveedores, D::proveedor,
         D::cuentaDeProveedor, D::comprasDeProveedor},
         {D::compra}}};
    case E::proveedorGuardado: return {"proveedorGuardado", {{D::proveedor, D::proveedores}, {}}};
    case E::pagoAProveedor: return {"pagoAProveedor", {{D::cuentaDeProveedor, D::proveedor, D::proveedores, D::caja}, {D::cuentaDeProveedor, D::proveedor}}};
    case E::remitoEmitido: return {"remitoEmitido", {{D::remitos, D::articulos, D::articulo, D::faltantes}, {}}};
    case E::remitoAnulado: return {"remitoAnulado", {{D::remito, D::remitos, D::articulos, D::articulo, D::faltantes}, {D::remito}}};
    // Done, this rereads thirteen data: the remito, the list of remitos and the eleven of a new
    // sale. Refused, it rereads only the remito, which may have been converted already.
    case E::remitoConvertido: return {"remitoConvertido", {{D::remito, D::remitos, VENTA_NUEVA}, {D::remito}}};
    case E::presupuestoGuardado: return {"presupuestoGuardado", {{D::presupuesto, D::presupuestos}, {}}};
    case E::presupuestoDuplicado: return {"presupuestoDuplicado", {{D::presupuestos}, {}}};
    case E::presupuestoAnulado: return {"presupuestoAnulado", {{D::presupuesto, D::presupuestos}, {D::presupuesto}}};
    case E::presupuestoConvertido: return {"presupuestoConvertido", {{D::presupuesto, D::presupuestos, VENTA_NUEVA}, {D::presupuesto}}};
    case E::enlaceDePresupuesto: return {"enlaceDePresupuesto", {{D::presupuesto}, {}}};
    case E::rutinaGuardada: return {"rutinaGuardada", {{D::rutinasDeSocio, D::rutina}, {}}};
    case E::rutinaEliminada: return {"rutinaEliminada", {{D::rutinasDeSocio}, {}}};
    case E::ejercicioCreado: return {"ejercicioCreado", {{D::ejerciciosPropios}, {}}};
    case E::empleadoCambiado: return {"empleadoCambiado", {{D::empleados}, {}}};
    // The days of tolerance and notice decide who is about to expire.
    case E::configuracionDeIngresos: return {"configuracionDeIngresos", {{D::configuracionDeIngresos, D::vencimientos}, {}}};
    case E::tabletRevocada: return {"tabletRevocada", {{D::tablets}, {}}};
    case E::arcaConfigurada: return {"arcaConfigurada", {{D::arca}, {}}};
    }
    // Reached only by a value outside the enumeration, such as a bad cast.
    throw std::invalid_argument("escritura desconocida");
}
#pragma GCC diagnostic pop

// The last write of the enumeration (see the header).
constexpr Escritura kUltima = E::arcaConfigurada;

// A function-local static is initialised once even if several threads ask at the same time, and
// the references handed out from it stay valid for the rest of the run.
const std::map<Escritura, Fila> &tabla() {
    static const std::map<Escritura, Fila> t = [] {
        std::map<Escritura, Fila> filas;
        // Walks the values from 0 to `arcaConfigurada`, which is 41, giving 42 rows. This needs
        // the enumerators to stay consecutive and without explicit values; a write placed after
        // the mark would have no row, and `at` would throw for it.
        for (int i = 0; i <= static_cast<int>(kUltima); ++i) {
            const auto escritura = static_cast<Escritura>(i);
            filas.emplace(escritura, filaDe(escritura));
        }
        return filas;
    }();
    return t;
}

#undef VENTA_NUEVA
#undef CUENTA_DE_CLIENTE

} // namespace

// The count follows the object's lifetime, so it also goes down when a write ends by an exception.
EscrituraEnCurso::EscrituraEnCurso() { ++enCursoAhora; }
EscrituraEnCurso::~EscrituraEnCurso() { --enCursoAhora; }
int escriturasEnCurso() { return enCursoAhora.load(); }

const Efecto &efectoDe(Escritura escritura) { return tabla().at(escritura).efecto; }

// This text is also the `tipo` under which uncertain writes are kept on disk, so it has to stay
// stable between runs.
QString nombre(Escritura escritura) { return QString::fromLatin1(tabla().at(escritura).nombre); }

const std::vector<Escritura> &todas() {
    static const std::vector<Escritura> lista = [] {
        std::vector<Escritura> v;
        // The map is ordered by enumerator, so the list follows the order of declaration.
        for (const auto &[e, fila] : tabla()) v.push_back(e);
        return v;
    }();
    return lista;
}

const std::vector<Dato> &cambiados(Escritura escritura, std::exception_ptr error) {
    const Efecto &efecto = efectoDe(escritura);
    // No error and the two kinds of error that `resultado_incierto` recognises take the full list,
    // because the service may hold the write. Any other error counts as a refusal and takes the
    // short one.
    return !error || resultado_incierto::es(error) || resultado_incierto::registradaSinLeer(error) ? efecto.trasHacerse
                                                                                                 : efecto.trasRechazo;
}

void releer(const std::vector<Dato> &datos, const Claves &claves) {
    if (!state::hasContainer()) return;
    // The container is held weakly; if it is already gone there is nothing to refresh and the call
    // does nothing.
    if (const auto core = state::container().core().lock()) releer(*core, datos, claves);
}

async::Task<void> despues(Escritura escritura, Claves claves, std::exception_ptr error) {
    return despues(std::vector<Hecha>{{escritura, std::move(claves), error}});
}

// Invalidates what all the writes changed first and waits for the register once at the end. Two
// replayed sales therefore mark the register twice but await a single read.
async::Task<void> despues(std::vector<Hecha> hechas) {
    if (!state::hasContainer()) co_return;
    bool enCaja = false;
    {
        // This block ends before the first suspension, so the strong reference is released and the
        // waiting coroutine does not keep the container alive.
        const auto core = state::container().core().lock();
        if (!core) co_return;
        for (const Hecha &h : hechas) {
            const std::vector<Dato> &datos = cambiados(h.escritura, h.error);
            // Looks at the list chosen by outcome: a refused `cajaCerrada` still includes the
            // register, while a refused `movimientoDeCaja` has an empty list and leads to no wait.
            enCaja = enCaja || std::find(datos.begin(), datos.end(), Dato::caja) != datos.end();
            releer(*core, datos, h.claves);
        }
    }
    if (!enCaja) co_return;
    // This computer's register is waited for: read once, in its turn among what a page shows
    // (its read starts on the next turn of the loop), or now when nothing held it.
    co_await SiguienteVuelta{};
    // Asked again because the container may have been removed during the turn of the loop just
    // awaited.
    if (!state::hasContainer()) co_return;
    auto lectura = state::container().read(caja_controller::cajaControllerProvider.future());
    // A failed read must not escape: `registrar` awaits this before handing on the write's own
    // result, and an exception here would replace it.
    try {
        co_await std::move(lectura);
    } catch (...) {
        // The register's page shows the failure.
    }
}

} // namespace mapa_de_escrituras
