/*
 * Carries routines and the gym's own exercises over the shared HTTP client. Each method awaits one
 * request and, where there is an answer to read, converts it after the await, so a failed request
 * never reaches the parsing. Lists pass through a common array check first; pictures travel as raw
 * bytes and not as JSON.
 */
#include "services/rutinas_repository.h"

#include "core/json/json_read.h"
#include "core/network/api_client.h"
#include "core/network/api_endpoints.h"

#include <QMimeDatabase>

namespace {

// Gives back the same reference it was given, so the caller's answer must outlive the conversion.
// Here it does: `r` stays in the coroutine's frame until the models are built.
const Json &listaDeRutinas(const Json &body) {
    if (!body.is_array()) throw json_read::TypeError("Respuesta inválida: se esperaba una lista");
    return body;
}

// One path for two requests: GET lists the exercises and POST creates one.
const QString kEjercicios = QStringLiteral("/gimnasio/ejercicios");

} // namespace

async::Task<std::vector<RutinaModel>> RutinasRepository::delSocio(QString socioId) {
    const ApiResponse r = co_await client_->get(ApiEndpoints::socioRutinas(socioId));
    co_return json_read::objects(listaDeRutinas(r.body), RutinaModel::fromJson);
}

async::Task<RutinaModel> RutinasRepository::ver(QString rutinaId) {
    const ApiResponse r = co_await client_->get(ApiEndpoints::rutina(rutinaId));
    co_return RutinaModel::fromJson(r.body);
}

async::Task<RutinaModel> RutinasRepository::crear(QString socioId, OrderedJson cuerpo) {
    const ApiResponse r = co_await client_->post(ApiEndpoints::socioRutinas(socioId), std::move(cuerpo));
    co_return RutinaModel::fromJson(r.body);
}

async::Task<RutinaModel> RutinasRepository::actualizar(QString rutinaId, OrderedJson cuerpo) {
    const ApiResponse r = co_await client_->put(ApiEndpoints::rutina(rutinaId), std::move(cuerpo));
    co_return RutinaModel::fromJson(r.body);
}

async::Task<void> RutinasRepository::eliminar(QString rutinaId) { co_await client_->del(ApiEndpoints::rutina(rutinaId)); }

async::Task<EnlaceRutina> RutinasRepository::enlace(QString rutinaId) {
    const ApiResponse r = co_await client_->postEmpty(ApiEndpoints::rutinaEnlace(rutinaId));
    co_return EnlaceRutina::fromJson(r.body);
}

async::Task<std::vector<EjercicioPropioModel>> RutinasRepository::ejerciciosPropios() {
    const ApiResponse r = co_await client_->get(kEjercicios);
    co_return json_read::objects(listaDeRutinas(r.body), EjercicioPropioModel::fromJson);
}

async::Task<EjercicioPropioModel> RutinasRepository::crearEjercicio(QString nombre, std::optional<QString> grupo,
                                                                    std::optional<QByteArray> imagen,
                                                                    std::optional<QString> nombreArchivo) {
    MultipartForm form;
    form.addText(QStringLiteral("nombre"), nombre);
    if (grupo) form.addText(QStringLiteral("grupo"), *grupo);
    // The type is detected from the bytes and not from the file name: PNG data sent without a name
    // goes as "ejercicio.jpg" but with type image/png. A name given without an image is ignored.
    if (imagen)
        form.addFile(QStringLiteral("imagen"), nombreArchivo.value_or(QStringLiteral("ejercicio.jpg")), *imagen,
                     QMimeDatabase().mimeTypeForData(*imagen).name());
    const ApiResponse r = co_await client_->postMultipart(kEjercicios, std::move(form));
    co_return EjercicioPropioModel::fromJson(r.body);
}

async::Task<QByteArray> RutinasRepository::imagenEjercicio(QString ejercicioId) {
    // The `bytes` option asks for the answer as raw data, which is then taken from `r.bytes`
    // instead of `r.body`.
    const ApiResponse r = co_await client_->get(ApiEndpoints::ejercicioImagen(ejercicioId), {}, {.bytes = true});
    co_return r.bytes;
}
