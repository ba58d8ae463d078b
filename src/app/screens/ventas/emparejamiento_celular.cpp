/*
 * Runs the pairing as detached coroutines: choose a session, publish its token through the state,
 * then join its channel and filter what arrives. Since a step can outlive the object that began
 * it, each one carries a Paso with shared control data and tests it after waiting, before touching
 * any member. Starting, restarting and disconnecting all advance the attempt counter, which makes
 * earlier steps stop quietly. Failures of a step that is still current end up in the state's error
 * line.
 */
#include "screens/ventas/emparejamiento_celular.h"

#include "core/realtime/reverb_client.h"
#include "core/state/state.h"
#include "providers/sesiones_pos_providers.h"
#include "services/secure_storage_service.h"
#include "services/sesiones_pos_repository.h"

#include <QDebug>
#include <QWidget>

#include <stdexcept>

namespace emparejamiento_celular {

QString payloadQr(const QString &pairingToken) { return QStringLiteral("zintra-pos:") + pairingToken; }

bool codigoAceptable(const QString &codigo) {
    // The length is counted in UTF-16 units, as QString stores them: 128 pass, 129 do not.
    if (codigo.isEmpty() || codigo.size() > 128) return false;
    return std::none_of(codigo.begin(), codigo.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

namespace {

async::Task<SesionPosModel> crearYGuardar(std::shared_ptr<SecureStorageService> storage,
                                          std::shared_ptr<SesionesPosRepository> repository) {
    SesionPosModel nueva = co_await repository->crear();
    // Awaited before the session is returned, so a failed save fails the whole choice and no
    // session is used that was not kept.
    co_await storage->savePairingSession(nueva.id, nueva.pairingToken);
    co_return nueva;
}

// Whether the service still confirms the kept pairing token; any failure counts as no.
async::Task<bool> confirmada(std::shared_ptr<SesionesPosRepository> repository, QString pairingToken) {
    try {
        co_await repository->parear(pairingToken);
    } catch (...) {
        co_return false;
    }
    co_return true;
}

} // namespace

async::Task<SesionElegida> elegirSesion(std::shared_ptr<SecureStorageService> storage,
                                        std::shared_ptr<SesionesPosRepository> repository) {
    const std::optional<QString> token = co_await storage->getToken();
    if (!token) throw std::runtime_error("Sesión no válida.");
    const std::optional<QString> id = co_await storage->getPairingSessionId();
    const std::optional<QString> pairingToken = co_await storage->getPairingSessionToken();

    SesionElegida elegida;
    elegida.tokenDeSesion = *token;
    // Both halves are needed: the token to confirm the session and the id to join its channel.
    if (id && pairingToken) {
        async::Task<bool> confirmando = confirmada(repository, *pairingToken);
        if (co_await std::move(confirmando)) {
            elegida.id = *id;
            elegida.pairingToken = *pairingToken;
            elegida.yaEmparejado = true;
            co_return elegida;
        }
        // Dropped before a new one is created, so if creation fails the unconfirmed session is not
        // tried again next time.
        co_await storage->deletePairingSession();
    }
    async::Task<SesionPosModel> creando = crearYGuardar(storage, repository);
    const SesionPosModel nueva = co_await std::move(creando);
    elegida.id = nueva.id;
    elegida.pairingToken = nueva.pairingToken;
    co_return elegida;
}

} // namespace emparejamiento_celular

EmparejamientoCelular::EmparejamientoCelular(QWidget *dialogo, Opciones opciones)
    : dialogo_(dialogo), opciones_(std::move(opciones)), cliente_(opciones_.cliente),
      storage_(std::make_shared<SecureStorageService>()) {
    if (!cliente_) cliente_ = std::make_shared<ReverbClient>();
}

EmparejamientoCelular::~EmparejamientoCelular() {
    // Cleared first, so suspended steps and the channel's callback, which hold `control_`
    // themselves, see that this object is gone.
    control_->vivo = false;
    desconectar();
}

EmparejamientoCelular::Paso EmparejamientoCelular::nuevoPaso() {
    // Taking a step makes the earlier ones stale: if a start got 1 and a restart gets 2, the first
    // no longer matches and stops at its next check.
    return Paso{control_, ++control_->intento, dialogo_};
}

void EmparejamientoCelular::iniciar() {
    if (!repository_) repository_ = state::container().read(sesiones_pos_providers::sesionesPosRepositoryProvider);
    async::detach(correrInicio(nuevoPaso()));
}

async::Task<void> EmparejamientoCelular::correrInicio(Paso paso) {
    std::exception_ptr fallo;
    try {
        // Arguments are made outside the co_await expressions: GCC 12 mishandles the
        // temporaries of such an expression (a captured shared_ptr was released twice).
        async::Task<emparejamiento_celular::SesionElegida> eligiendo =
            emparejamiento_celular::elegirSesion(storage_, repository_);
        const emparejamiento_celular::SesionElegida sesion = co_await std::move(eligiendo);
        // The object may have been destroyed during the wait. The check uses only the step's own
        // data, so it must come before any member is read.
        if (!paso.vigente()) co_return;
        estado_.pairingToken = sesion.pairingToken;
        estado_.yaEmparejado = sesion.yaEmparejado;
        avisar();
        // avisar runs the dialog's code, which may have closed it or begun another attempt.
        if (!paso.vigente()) co_return;
        std::shared_ptr<ReverbClient> cliente = cliente_;
        std::shared_ptr<Control> control = control_;
        // The shared control is read before `this` is used, so a code arriving after destruction
        // is dropped.
        std::function<void(const QString &)> alCodigo = [control, this](const QString &codigo) {
            if (control->vivo) recibir(codigo);
        };
        async::Task<void> conectando = cliente->conectarASesion(std::move(alCodigo), sesion.id, sesion.tokenDeSesion);
        co_await std::move(conectando);
    } catch (...) {
        fallo = std::current_exception();
    }
    if (fallo && paso.vigente()) fallar(fallo);
}

void EmparejamientoCelular::usarOtroCelular() { async::detach(correrOtroCelular(nuevoPaso())); }

async::Task<void> EmparejamientoCelular::correrOtroCelular(Paso paso) {
    std::exception_ptr fallo;
    try {
        std::shared_ptr<SecureStorageService> storage = storage_;
        std::shared_ptr<ReverbClient> cliente = cliente_;
        co_await storage->deletePairingSession();
        // Calls the client directly: this class's own desconectar would advance the counter and
        // make this very step stale.
        co_await cliente->desconectar();
    } catch (...) {
        fallo = std::current_exception();
    }
    if (!paso.vigente()) co_return;
    if (fallo) {
        fallar(fallo);
        co_return;
    }
    // The state is cleared before the callbacks run, so the dialog redraws as starting, without
    // the old token or error. iniciar comes last because it takes a new step and ends this one's
    // turn.
    estado_ = Estado{};
    if (opciones_.alReiniciar) opciones_.alReiniciar();
    avisar();
    iniciar();
}

void EmparejamientoCelular::desconectar() {
    // A start still waiting for its session becomes stale and will not join the channel after it
    // was left.
    ++control_->intento;
    async::detach(cliente_->desconectar());
}

void EmparejamientoCelular::recibir(const QString &codigo) {
    if (!dialogo_ || !dialogo_->isVisible()) return;
    if (!emparejamiento_celular::codigoAceptable(codigo)) {
        qInfo().noquote() << "Emparejamiento: código descartado";
        return;
    }
    if (opciones_.alRecibirCodigo) opciones_.alRecibirCodigo(codigo);
}

void EmparejamientoCelular::fallar(std::exception_ptr error) {
    estado_.error = opciones_.prefijoError + async::describe(error);
    avisar();
}

void EmparejamientoCelular::avisar() {
    if (opciones_.alCambiar) opciones_.alCambiar();
}
