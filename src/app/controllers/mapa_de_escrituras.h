#pragma once

// Which data each write of the application changes, written once. After the write ends (with
// the service's answer, a refusal or no answer) the data it may have changed is read again,
// whether or not the page that started it is still open:
//
//   auto pago = repositorio->registrarPago(id, forma, monto, nota);
//   co_await mapa_de_escrituras::registrar(Escritura::pagoAProveedor, {.proveedor = id}, std::move(pago));
//
// A write whose outcome is unknown (no answer) counts as done: the service may hold it.

#include "core/async/tasks.h"

#include <QString>

#include <exception>
#include <optional>
#include <vector>

namespace state::detail {
class ContainerCore;
}

namespace mapa_de_escrituras {

// The map's table runs up to the last one: keep `arcaConfigurada` last or move its mark.
enum class Escritura {
    ventaRegistrada, ventaAnulada, facturaPedida, notaDeCreditoEmitida,
    cajaAbierta, movimientoDeCaja, cajaCerrada, cajaCerradaADistancia, terminalCambiada,
    clienteCreado, clienteEditado, pagoDeCliente,
    socioCreado, socioEditado, sociosImportados,
    servicioGuardado, membresiaCobrada, membresiaCambiada, ingresoPermitido,
    articuloGuardado, stockAjustado, preciosActualizados, articulosImportados,
    compraRegistrada, compraAnulada,
    proveedorGuardado, pagoAProveedor,
    remitoEmitido, remitoAnulado, remitoConvertido,
    presupuestoGuardado, presupuestoDuplicado, presupuestoAnulado, presupuestoConvertido, enlaceDePresupuesto,
    rutinaGuardada, rutinaEliminada, ejercicioCreado,
    empleadoCambiado, configuracionDeIngresos, tabletRevocada, arcaConfigurada,
};

// The data the pages show, each read by its own providers.
enum class Dato {
    ventas, estadisticasDeVentas, venta, notasDeCreditoDeVenta, notasDeCredito, notificaciones,
    caja, historialDeCaja, terminales,
    clientes, cliente, cuentaDeCliente, estadisticasDeCliente, ventasDeCliente,
    socios, socio, historialDeSocio, membresiasDeSocio, vencimientos, ingresos,
    servicios,
    articulos, articulo, faltantes,
    compras, compra,
    proveedores, proveedor, cuentaDeProveedor, comprasDeProveedor,
    remitos, remito, presupuestos, presupuesto,
    rutinasDeSocio, rutina, ejerciciosPropios,
    empleados, configuracionDeIngresos, tablets, arca,
};

// The records a write touched. A keyed datum whose key is not known here is read again for
// every key (a purchase's articles, a voided purchase's supplier).
struct Claves {
    std::optional<QString> venta;
    std::optional<QString> cliente; // a member and a customer are one record: the same id
    std::optional<QString> articulo;
    std::optional<QString> compra;
    std::optional<QString> proveedor;
    std::optional<QString> remito;
    std::optional<QString> presupuesto;
    std::optional<QString> rutina;
};

struct Efecto {
    std::vector<Dato> trasHacerse;  // answered, or no answer
    std::vector<Dato> trasRechazo;  // the service answered with a refusal
};

const Efecto &efectoDe(Escritura escritura);
QString nombre(Escritura escritura);
QString nombre(Dato dato);
const std::vector<Escritura> &todas();

// What `escritura` changed, by how it ended (`error` null: done).
const std::vector<Dato> &cambiados(Escritura escritura, std::exception_ptr error);

// Reads `datos` again in `core` (at once where a page shows them, else on next use).
void releer(state::detail::ContainerCore &core, const std::vector<Dato> &datos, const Claves &claves);
// Reads `datos` again in the application's container.
void releer(const std::vector<Dato> &datos, const Claves &claves);
// Reads again, in the application's container, what `escritura` changed; this computer's
// register, when it changed, is awaited until read.
async::Task<void> despues(Escritura escritura, Claves claves, std::exception_ptr error);

// A write that ended, for reading again what several changed (the offline queue's replay).
struct Hecha {
    Escritura escritura;
    Claves claves;
    std::exception_ptr error; // null: done
};
// As `despues` of each, with this computer's register read once.
async::Task<void> despues(std::vector<Hecha> hechas);

// Held while a write runs, from before its request leaves until what it changed was read
// again. `registrar` holds one; a write that reads again by itself with `despues` holds its own.
class EscrituraEnCurso {
public:
    EscrituraEnCurso();
    ~EscrituraEnCurso();
    EscrituraEnCurso(const EscrituraEnCurso &) = delete;
    EscrituraEnCurso &operator=(const EscrituraEnCurso &) = delete;
};
// How many writes run now, on any thread (the tests' fake service asks).
int escriturasEnCurso();

// Awaits `escritura`, then reads again what it changed; its answer or failure is handed on.
template <typename T>
async::Task<T> registrar(Escritura escritura, Claves claves, async::Task<T> pedido) {
    const EscrituraEnCurso enCurso;
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        try {
            co_await std::move(pedido);
        } catch (...) {
            error = std::current_exception();
        }
        auto relectura = despues(escritura, claves, error);
        co_await std::move(relectura);
        if (error) std::rethrow_exception(error);
    } else {
        std::optional<T> respuesta;
        try {
            respuesta.emplace(co_await std::move(pedido));
        } catch (...) {
            error = std::current_exception();
        }
        auto relectura = despues(escritura, claves, error);
        co_await std::move(relectura);
        if (error) std::rethrow_exception(error);
        co_return std::move(*respuesta);
    }
}

} // namespace mapa_de_escrituras
