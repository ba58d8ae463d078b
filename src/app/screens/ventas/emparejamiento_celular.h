#pragma once

// The start-up of a phone pairing, shared by the point of sale's pairing dialog and the
// article form's remote scan. It finds the pairing session to use (the kept one when the
// service still accepts its pairing token, else a new one, kept in the secure store), then
// follows that session's realtime channel and hands each scanned code to the dialog.
//
//   emparejamiento_ = std::make_unique<EmparejamientoCelular>(this, EmparejamientoCelular::Opciones{
//       .prefijoError = QStringLiteral("No pudimos iniciar el escaneo: "),
//       .alRecibirCodigo = [this](const QString &codigo) { ... },
//       .alCambiar = [this] { vista_->mostrar(emparejamiento_->estado()); }});
//   emparejamiento_->iniciar();          // when the dialog is first shown
//
// After every wait it goes on only while the dialog is shown; codes reach the dialog only
// while it is shown, and only when they are not empty, hold no control character and are at
// most 128 characters long. Destroying it (with its dialog) leaves the channel.

#include "core/async/tasks.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ReverbClient;
class SecureStorageService;
class SesionesPosRepository;

namespace emparejamiento_celular {

// What the phone reads from the QR code.
QString payloadQr(const QString &pairingToken);

// Whether a code from the channel is fit to use.
bool codigoAceptable(const QString &codigo);

struct SesionElegida {
    QString id;
    QString pairingToken;
    bool yaEmparejado = false; // the kept session was confirmed: no QR code needed
    QString tokenDeSesion;     // the signed-in user's, for the channel's authorisation
};

// The session to use: fails with "Sesión no válida." without a sign-in token; a kept session
// the service no longer confirms is forgotten and replaced by a new one.
async::Task<SesionElegida> elegirSesion(std::shared_ptr<SecureStorageService> storage,
                                        std::shared_ptr<SesionesPosRepository> repository);

} // namespace emparejamiento_celular

class EmparejamientoCelular {
public:
    struct Estado {
        std::optional<QString> pairingToken; // none while starting
        bool yaEmparejado = false;
        std::optional<QString> error; // the failure line, prefix included
    };

    struct Opciones {
        QString prefijoError;
        std::function<void(const QString &codigo)> alRecibirCodigo;
        std::function<void()> alCambiar;   // the state changed
        std::function<void()> alReiniciar; // "Usar otro celular" cleared the state (optional)
        std::shared_ptr<ReverbClient> cliente; // none: the realtime server of the base URL
    };

    EmparejamientoCelular(QWidget *dialogo, Opciones opciones);
    ~EmparejamientoCelular();
    EmparejamientoCelular(const EmparejamientoCelular &) = delete;
    EmparejamientoCelular &operator=(const EmparejamientoCelular &) = delete;

    const Estado &estado() const { return estado_; }

    // Finds the session and joins its channel; a failure becomes the error line.
    void iniciar();
    // Forgets the kept session, leaves the channel and starts again with a new session.
    void usarOtroCelular();
    // Leaves the channel (not awaited): no code arrives afterwards.
    void desconectar();

private:
    // Shared with the running steps, which outlive this object when the dialog goes.
    struct Control {
        bool vivo = true;
        int intento = 0; // a later start or "Usar otro celular" makes the earlier ones stale
    };
    struct Paso {
        std::shared_ptr<Control> control;
        int intento;
        QPointer<QWidget> dialogo;
        // This object still exists, the step is the latest and the dialog is shown.
        bool vigente() const { return control->vivo && control->intento == intento && dialogo && dialogo->isVisible(); }
    };

    Paso nuevoPaso();
    async::Task<void> correrInicio(Paso paso);
    async::Task<void> correrOtroCelular(Paso paso);
    void recibir(const QString &codigo);
    void fallar(std::exception_ptr error);
    void avisar();

    QPointer<QWidget> dialogo_;
    Opciones opciones_;
    std::shared_ptr<ReverbClient> cliente_;
    std::shared_ptr<SecureStorageService> storage_;
    std::shared_ptr<SesionesPosRepository> repository_; // read from its provider on first use
    Estado estado_;
    std::shared_ptr<Control> control_ = std::make_shared<Control>();
};
