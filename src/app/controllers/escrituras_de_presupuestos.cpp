/*
 * Runs the requests on quotes as registered writes and returns what the repository answered,
 * except for a void, which has no result. The quote's id goes in the keys whenever there is one,
 * and stays a copy because the request needs it too.
 */
#include "controllers/escrituras_de_presupuestos.h"

#include "controllers/mapa_de_escrituras.h"
#include "services/presupuestos_repository.h"

namespace escrituras_de_presupuestos {

using mapa_de_escrituras::Escritura;

async::Task<PresupuestoModel> guardarPresupuesto(std::shared_ptr<PresupuestosRepository> repositorio,
                                                 std::optional<QString> id, DatosPresupuesto datos) {
    // The two branches give the same type of task, so a creation and an edit follow one path from
    // here. *id is not moved, as the keys still need it.
    auto pedido = id ? repositorio->actualizar(*id, std::move(datos)) : repositorio->crear(std::move(datos));
    // A new quote has no `id`, so its key is empty and the kind alone describes the write.
    auto escritura = mapa_de_escrituras::registrar(Escritura::presupuestoGuardado, {.presupuesto = id}, std::move(pedido));
    co_return co_await std::move(escritura);
}

async::Task<PresupuestoModel> duplicarPresupuesto(std::shared_ptr<PresupuestosRepository> repositorio, QString id) {
    // The key names the quote copied from; the new one reaches the caller as the result.
    auto escritura = mapa_de_escrituras::registrar(Escritura::presupuestoDuplicado, {.presupuesto = id}, repositorio->duplicar(id));
    co_return co_await std::move(escritura);
}

async::Task<void> anularPresupuesto(std::shared_ptr<PresupuestosRepository> repositorio, QString id, QString motivo) {
    auto escritura = mapa_de_escrituras::registrar(Escritura::presupuestoAnulado, {.presupuesto = id},
                                                   repositorio->anular(id, std::move(motivo)));
    co_await std::move(escritura);
}

async::Task<VentaModel> convertirPresupuesto(std::shared_ptr<PresupuestosRepository> repositorio, IntencionDeEscritura intencion, QString id,
                                             std::optional<QString> clienteId, QString formaPago) {
    // Two records are named because the sale touches the customer as well as the quote; a quote
    // without a customer leaves `cliente` empty. The designated initialisers must follow the order
    // in which the fields are declared, or this does not compile.
    auto escritura = mapa_de_escrituras::registrar(Escritura::presupuestoConvertido, {.cliente = clienteId, .presupuesto = id},
                                                   repositorio->convertirAVenta(std::move(intencion), id, std::move(formaPago)));
    co_return co_await std::move(escritura);
}

async::Task<EnlacePresupuesto> enlazarPresupuesto(std::shared_ptr<PresupuestosRepository> repositorio, QString id) {
    // Getting the link goes through the map as a write on the quote, not as a plain read.
    auto escritura = mapa_de_escrituras::registrar(Escritura::enlaceDePresupuesto, {.presupuesto = id}, repositorio->enlace(id));
    co_return co_await std::move(escritura);
}

} // namespace escrituras_de_presupuestos
