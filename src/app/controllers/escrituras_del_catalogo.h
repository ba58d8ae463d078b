#pragma once

// The writes on the catalogue: an article's data, a stock adjustment, a bulk price change and
// a CSV import. Each reads again, through the map of writes, what it changed, whether or not
// the page that asked for it is still open.

#include "core/async/tasks.h"
#include "core/offline/escritura_unica.h"
#include "core/json/json.h"
#include "models/articulos_import_result.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class ArticulosRepository;

namespace escrituras_del_catalogo {

// A new article (no `id`) or the edit of `id`.
async::Task<void> guardarArticulo(std::shared_ptr<ArticulosRepository> repositorio, std::optional<QString> id,
                                  OrderedJson cuerpo);
async::Task<void> ajustarStock(std::shared_ptr<ArticulosRepository> repositorio, IntencionDeEscritura intencion, QString id, qint64 cantidad, QString nota);
// How many articles were updated.
async::Task<qint64> actualizarPrecios(std::shared_ptr<ArticulosRepository> repositorio, IntencionDeEscritura intencion, QString campo,
                                      std::optional<QString> marca, std::optional<QString> rubro, QString tipo, qint64 valor);
async::Task<ArticulosImportResult> importarArticulos(std::shared_ptr<ArticulosRepository> repositorio, QByteArray bytes,
                                                     QString nombreArchivo);

} // namespace escrituras_del_catalogo
