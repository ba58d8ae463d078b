#pragma once

// The writes on members: a new one or an edit, a spreadsheet import, a plan charged and a
// membership cancelled, frozen or resumed. Each reads again, through the map of writes, what it
// changed, whether or not the page that asked for it is still open.

#include "core/async/tasks.h"
#include "core/json/json.h"
#include "models/importacion_socios_model.h"
#include "models/membresia_model.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class ServiciosRepository;
class SociosRepository;
class VencimientosRepository;

namespace escrituras_de_socios {

// A new member (no `id`) or the edit of `id`.
async::Task<void> guardarSocio(std::shared_ptr<SociosRepository> repositorio, std::optional<QString> id, OrderedJson cuerpo);

// The members of a spreadsheet; with `simular`, only the report of what the import would do.
async::Task<ImportacionSociosModel> importarSocios(std::shared_ptr<VencimientosRepository> repositorio, QByteArray bytes,
                                                   QString nombreArchivo, bool simular);

// Assigns the plan `servicioId` to `socioId` and charges it.
async::Task<MembresiaModel> cobrarMembresia(std::shared_ptr<ServiciosRepository> repositorio, QString deviceId,
                                            QString formaPago, QString asignacionId, std::optional<QString> ordenId,
                                            QString servicioId, QString socioId);

enum class CambioDeMembresia { cancelar, congelar, descongelar };
async::Task<void> cambiarMembresia(std::shared_ptr<ServiciosRepository> repositorio, QString socioId, QString membresiaId,
                                   CambioDeMembresia cambio);

} // namespace escrituras_de_socios
