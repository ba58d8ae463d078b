/*
 * Runs purchasing requests as registered writes, with keys that name the supplier or the purchase
 * touched. The key is a copy taken while the id is still intact, since the request may move the
 * data it came from.
 */
#include "controllers/escrituras_de_compras.h"

#include "controllers/mapa_de_escrituras.h"
#include "services/compras_repository.h"
#include "services/proveedores_repository.h"

namespace escrituras_de_compras {

using mapa_de_escrituras::Escritura;

async::Task<void> registrarCompra(std::shared_ptr<ComprasRepository> repositorio, IntencionDeEscritura intencion, NuevaCompra compra) {
    // Copied out before `compra` is moved: the arguments of registrar have no fixed order, so
    // reading compra.proveedorId inside the keys could find it already moved from.
    const QString proveedorId = compra.proveedorId;
    auto escritura = mapa_de_escrituras::registrar(Escritura::compraRegistrada, {.proveedor = proveedorId},
                                                   repositorio->crear(std::move(intencion), std::move(compra)));
    co_await std::move(escritura);
}

async::Task<void> anularCompra(std::shared_ptr<ComprasRepository> repositorio, QString compraId, QString motivo) {
    // Names the purchase alone, as its supplier is not among the parameters.
    auto escritura = mapa_de_escrituras::registrar(Escritura::compraAnulada, {.compra = compraId},
                                                   repositorio->anular(compraId, std::move(motivo)));
    co_await std::move(escritura);
}

async::Task<void> guardarProveedor(std::shared_ptr<ProveedoresRepository> repositorio, std::optional<QString> id,
                                   OrderedJson cuerpo) {
    // *id is passed without a move because `id` is read again for the keys.
    auto pedido = id ? repositorio->actualizar(*id, std::move(cuerpo)) : repositorio->crear(std::move(cuerpo));
    // Both cases share one kind. For a new supplier `id` is empty, so the key is empty too.
    auto escritura = mapa_de_escrituras::registrar(Escritura::proveedorGuardado, {.proveedor = id}, std::move(pedido));
    co_await std::move(escritura);
}

async::Task<void> pagarAProveedor(std::shared_ptr<ProveedoresRepository> repositorio, IntencionDeEscritura intencion, QString id, QString formaPago,
                                  qint64 monto, std::optional<QString> nota) {
    // `id` serves the keys and the request, so neither may move it.
    auto escritura = mapa_de_escrituras::registrar(Escritura::pagoAProveedor, {.proveedor = id},
                                                   repositorio->registrarPago(std::move(intencion), id, std::move(formaPago), monto, std::move(nota)));
    co_await std::move(escritura);
}

} // namespace escrituras_de_compras
