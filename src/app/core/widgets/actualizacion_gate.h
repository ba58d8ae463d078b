#pragma once

// The update gate around every page. It asks the service which version is published (at
// start, every 6 hours, when the application comes back to the foreground, and on request)
// and compares it with the running build: a newer build shows a banner under the pages (not
// in kiosk mode); a build below the minimum covers everything with the mandatory-update page
// until a later check says otherwise. Nothing is stored.

#include "core/async/subscription.h"
#include "core/async/tasks.h"
#include "core/navigation/overlay_host.h"
#include "models/info_version.h"

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class ActualizacionService;
namespace async {
class TimerHandle;
}
namespace state {
class Consumer;
}

enum class EstadoActualizacion { alDia, disponible, obligatoria };

namespace actualizacion_gate {
// The state for the last version received and the running build.
EstadoActualizacion estado(const std::optional<InfoVersion> &version, int buildNumber);
} // namespace actualizacion_gate

class ActualizacionGate : public OverlayHost {
    Q_OBJECT
public:
    // Answers whether this computer is outside kiosk mode.
    using FueraDelModoIngreso = std::function<async::Task<bool>()>;

    // `fueraDelModoIngreso` may be empty: then the computer counts as outside kiosk mode.
    ActualizacionGate(QWidget *child, int buildNumber, FueraDelModoIngreso fueraDelModoIngreso,
                      QWidget *parent = nullptr);
    ~ActualizacionGate() override;

    EstadoActualizacion estado() const;
    // Whether the banner of a newer build is shown.
    bool avisoVisible() const;
    // Whether a check is running.
    bool consultando() const { return consultando_; }

private:
    class Aviso;
    class Obligatoria;

    // One check; nothing while another runs.
    void consultar();
    // Opens the download address of the last version received.
    void abrir();
    void alReanudar();
    void masTarde();
    void redibujar();

    static async::Task<void> ejecutarConsulta(QPointer<ActualizacionGate> gate,
                                              std::shared_ptr<ActualizacionService> service,
                                              FueraDelModoIngreso fueraDelModoIngreso);
    static async::Task<void> abrirEnlace(QPointer<ActualizacionGate> gate,
                                         std::shared_ptr<ActualizacionService> service, QString url);

    int buildNumber_;
    FueraDelModoIngreso fueraDelModoIngreso_;
    state::Consumer *consumer_;
    Aviso *aviso_;
    QPointer<Obligatoria> obligatoria_;

    std::optional<InfoVersion> version_;
    bool fueraDelModo_ = true;
    std::optional<qint64> descartada_; // the latest build the user put off with "Más tarde"
    bool consultando_ = false;
    std::optional<QDateTime> ultimoInicio_;
    std::unique_ptr<async::TimerHandle> periodico_;
    async::Subscription ciclo_;
};
