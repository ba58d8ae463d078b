#pragma once

// The gym's writes: members' routines, the gym's own exercises, plans, check-in settings,
// tablets and the front desk's "let in". Each reads again, through the map of writes, what it
// changed, whether or not the page that asked for it is still open.

#include "core/async/tasks.h"
#include "core/json/json.h"
#include "models/rutina_model.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class IngresosRepository;
class RutinasRepository;
class ServiciosRepository;

namespace escrituras_del_gimnasio {

// A new routine of `socioId` (no `rutinaId`) or the edit of `rutinaId`.
async::Task<RutinaModel> guardarRutina(std::shared_ptr<RutinasRepository> repositorio, QString socioId,
                                       std::optional<QString> rutinaId, OrderedJson cuerpo);
async::Task<void> eliminarRutina(std::shared_ptr<RutinasRepository> repositorio, QString socioId, QString rutinaId);
async::Task<EjercicioPropioModel> crearEjercicio(std::shared_ptr<RutinasRepository> repositorio, QString nombre,
                                                 std::optional<QString> grupo, std::optional<QByteArray> imagen,
                                                 std::optional<QString> nombreArchivo);

// A new plan (no `id`) or the edit of `id`.
async::Task<void> guardarServicio(std::shared_ptr<ServiciosRepository> repositorio, std::optional<QString> id,
                                  OrderedJson cuerpo);

async::Task<void> guardarConfiguracionDeIngresos(std::shared_ptr<IngresosRepository> repositorio, qint64 toleranciaDias,
                                                 qint64 avisoDias, bool avisosWhatsapp);
async::Task<void> revocarTablet(std::shared_ptr<IngresosRepository> repositorio, QString id);
async::Task<void> dejarPasar(std::shared_ptr<IngresosRepository> repositorio, QString socioId, std::optional<QString> nota);

} // namespace escrituras_del_gimnasio
