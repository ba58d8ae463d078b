#pragma once

// Routines and the gym's own exercises on the service, over the shared client. Online only:
// nothing is kept locally. A failed request raises the client's error unchanged; an answer of
// another form fails with json_read::TypeError.

#include "core/async/tasks.h"
#include "core/json/json.h"
#include "models/rutina_model.h"

#include <QByteArray>

#include <memory>
#include <optional>
#include <vector>

class ApiClient;

class RutinasRepository {
public:
    explicit RutinasRepository(std::shared_ptr<ApiClient> client) : client_(std::move(client)) {}

    // The member's routines, in the order received.
    async::Task<std::vector<RutinaModel>> delSocio(QString socioId);
    async::Task<RutinaModel> ver(QString rutinaId);
    // `cuerpo`: {"nombre", "objetivo", "notas", "items"} as the editor builds it.
    async::Task<RutinaModel> crear(QString socioId, OrderedJson cuerpo);
    async::Task<RutinaModel> actualizar(QString rutinaId, OrderedJson cuerpo);
    async::Task<void> eliminar(QString rutinaId);
    // A new public link on every call.
    async::Task<EnlaceRutina> enlace(QString rutinaId);

    async::Task<std::vector<EjercicioPropioModel>> ejerciciosPropios();
    // A multipart form: "nombre", "grupo" only with a group, the file "imagen" only with bytes
    // (named `nombreArchivo`, or "ejercicio.jpg").
    async::Task<EjercicioPropioModel> crearEjercicio(QString nombre, std::optional<QString> grupo,
                                                     std::optional<QByteArray> imagen,
                                                     std::optional<QString> nombreArchivo);
    // The raw bytes of an own exercise's picture.
    async::Task<QByteArray> imagenEjercicio(QString ejercicioId);

private:
    std::shared_ptr<ApiClient> client_;
};
