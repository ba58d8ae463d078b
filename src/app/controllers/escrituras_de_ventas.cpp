/*
 * Runs the requests that follow a finished sale as registered writes, all with the sale's id in
 * the keys. That id is copied for the keys and again for the request, because the order of the two
 * arguments is not fixed and a move could empty the other one.
 */
#include "controllers/escrituras_de_ventas.h"

#include "controllers/mapa_de_escrituras.h"
#include "services/arca_repository.h"
#include "services/notas_credito_repository.h"
#include "services/ventas_repository.h"

namespace escrituras_de_ventas {

using mapa_de_escrituras::Escritura;

async::Task<void> anularVenta(std::shared_ptr<VentasRepository> repositorio, QString ventaId, QString motivo) {
    // `motivo` is used once and can be moved; `ventaId` cannot.
    auto escritura = mapa_de_escrituras::registrar(Escritura::ventaAnulada, {.venta = ventaId},
                                                   repositorio->anular(ventaId, std::move(motivo)));
    co_await std::move(escritura);
}

async::Task<NotaCreditoModel> emitirNotaDeCredito(std::shared_ptr<NotasCreditoRepository> repositorio, IntencionDeEscritura intencion, QString ventaId,
                                                  std::vector<NotaCreditoItemDraft> items, QString motivo) {
    // The key names the sale, not the note, which has no id here until the repository answers.
    auto escritura = mapa_de_escrituras::registrar(Escritura::notaDeCreditoEmitida, {.venta = ventaId},
                                                   repositorio->crear(std::move(intencion), ventaId, std::move(items), std::move(motivo)));
    co_return co_await std::move(escritura);
}

async::Task<ComprobanteArcaModel> pedirFactura(std::shared_ptr<ArcaRepository> repositorio, QString ventaId) {
    // The voucher is returned as it comes, with no look at its contents, so the caller must read
    // its outcome.
    auto escritura = mapa_de_escrituras::registrar(Escritura::facturaPedida, {.venta = ventaId}, repositorio->facturar(ventaId));
    co_return co_await std::move(escritura);
}

} // namespace escrituras_de_ventas
