/*
 * Runs the catalogue's requests as registered writes. A change to one article names it in the
 * keys, while a bulk price change and an import leave them empty, as they may reach many articles.
 * Results such as the count of updated articles pass through unchanged.
 */
#include "controllers/escrituras_del_catalogo.h"

#include "controllers/mapa_de_escrituras.h"
#include "services/articulos_repository.h"

namespace escrituras_del_catalogo {

using mapa_de_escrituras::Escritura;

async::Task<void> guardarArticulo(std::shared_ptr<ArticulosRepository> repositorio, std::optional<QString> id,
                                  OrderedJson cuerpo) {
    // The presence of `id` chooses between edit and creation. It is dereferenced without a move
    // because the key reads it next.
    auto pedido = id ? repositorio->actualizar(*id, std::move(cuerpo)) : repositorio->crear(std::move(cuerpo));
    // The kind is the same in both cases; an empty `articulo` is what tells a new article from an
    // edit.
    auto escritura = mapa_de_escrituras::registrar(Escritura::articuloGuardado, {.articulo = id}, std::move(pedido));
    co_await std::move(escritura);
}

async::Task<void> ajustarStock(std::shared_ptr<ArticulosRepository> repositorio, IntencionDeEscritura intencion, QString id, qint64 cantidad, QString nota) {
    // `id` is copied on both sides because the arguments have no fixed order. `intencion` is
    // moved, so the request takes it over.
    auto escritura = mapa_de_escrituras::registrar(Escritura::stockAjustado, {.articulo = id},
                                                   repositorio->ajustarStock(std::move(intencion), id, cantidad, std::move(nota)));
    co_await std::move(escritura);
}

async::Task<qint64> actualizarPrecios(std::shared_ptr<ArticulosRepository> repositorio, IntencionDeEscritura intencion, QString campo,
                                      std::optional<QString> marca, std::optional<QString> rubro, QString tipo, qint64 valor) {
    // `marca` and `rubro` are passed on as optionals, so an absent one reaches the repository as
    // absent and not as an empty text.
    auto pedido = repositorio->actualizarPreciosMasivo(std::move(intencion), std::move(campo), std::move(marca), std::move(rubro), std::move(tipo), valor);
    auto escritura = mapa_de_escrituras::registrar(Escritura::preciosActualizados, {}, std::move(pedido));
    co_return co_await std::move(escritura);
}

async::Task<ArticulosImportResult> importarArticulos(std::shared_ptr<ArticulosRepository> repositorio, QByteArray bytes,
                                                     QString nombreArchivo) {
    // `bytes` is moved to hand over the file's contents without keeping another reference in this
    // frame.
    auto escritura = mapa_de_escrituras::registrar(Escritura::articulosImportados, {},
                                                   repositorio->importar(std::move(bytes), std::move(nombreArchivo)));
    co_return co_await std::move(escritura);
}

} // namespace escrituras_del_catalogo
