/*
 * Runs the requests on delivery notes as registered writes. A new note names its customer in the
 * keys, while a void or a conversion names the note, the one record its parameters identify.
 */
#include "controllers/escrituras_de_remitos.h"

#include "controllers/mapa_de_escrituras.h"
#include "services/remitos_repository.h"

namespace escrituras_de_remitos {

using mapa_de_escrituras::Escritura;

async::Task<void> emitirRemito(std::shared_ptr<RemitosRepository> repositorio, IntencionDeEscritura intencion, std::optional<QString> clienteId,
                               std::vector<RemitoLinea> lineas) {
    // `clienteId` is copied twice, since the keys and the request may be evaluated in either
    // order. Without a customer the key is empty.
    auto escritura = mapa_de_escrituras::registrar(Escritura::remitoEmitido, {.cliente = clienteId},
                                                   repositorio->crear(std::move(intencion), clienteId, std::move(lineas)));
    co_await std::move(escritura);
}

async::Task<void> anularRemito(std::shared_ptr<RemitosRepository> repositorio, QString id, QString motivo) {
    auto escritura = mapa_de_escrituras::registrar(Escritura::remitoAnulado, {.remito = id}, repositorio->anular(id, std::move(motivo)));
    co_await std::move(escritura);
}

async::Task<VentaModel> convertirRemito(std::shared_ptr<RemitosRepository> repositorio, IntencionDeEscritura intencion, QString id, QString formaPago) {
    // No `cliente` key is given, unlike the conversion of a quote, whose caller supplies the
    // customer. The resulting sale is returned to the caller.
    auto escritura = mapa_de_escrituras::registrar(Escritura::remitoConvertido, {.remito = id},
                                                   repositorio->convertirAVenta(std::move(intencion), id, std::move(formaPago)));
    co_return co_await std::move(escritura);
}

} // namespace escrituras_de_remitos
