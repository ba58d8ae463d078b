#pragma once

// Charges an amount on one of the business's Mercado Pago Point terminals and tells the caller
// how the charge ended: the payment-intent id once approved, "manual" when the cashier records
// the payment by hand ("Registrar sin Point"), none when closed or cancelled.
//
//   PointChargeDialog::abrir(this, totalCentavos, [alive](std::optional<QString> resultado) {
//       if (!alive || !resultado) return;   // nothing charged: register nothing
//       ...                                 // *resultado: the intent id, or "manual"
//   });
//
// It finds the terminals (asking when there are several, helping switch them to integrated
// mode when none is ready), creates the payment intent, reads its state every 2 s (a tick
// that finds a read still running only counts) and, on "Cancelar" or at the 45th tick,
// cancels the intent and reads its state once more, since a card may have been charged
// meanwhile. Only its own buttons close it: not Escape, not the window's close button.
//
// Each intent carries a client id made before its first attempt. While its outcome is not
// known (the creation got no answer or a 5xx, 408 or 429, or a cancelled intent still reads
// open) the dialog says so, offers "Consultar de nuevo" (the same intent asked again, which the
// service answers with the one it made) and the caller keeps the intent: the next opening looks
// it up before any other charge can start. "Registrar sin Point" then first cancels that
// intent and reads its state: approved, the dialog ends with the intent id; ended unpaid, with
// "manual"; otherwise it says nothing was recorded and stays, the intent kept.
// Children by object name: "cargando", "terminales", "activandoModo", "esperandoPago",
// "aprobado", "error", "mensaje"; buttons "cerrar", "activar", "cancelar", "registrarSinPoint",
// "consultarDeNuevo".

#include "core/async/tasks.h"
#include "core/widgets/form_dialog.h"
#include "models/intento_point.h"
#include "models/point_device_model.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MercadoPagoRepository;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
namespace async {
class TimerHandle;
}

class PointChargeDialog : public FormDialog {
    Q_OBJECT
public:
    enum class Etapa { cargandoDispositivos, eligiendoDispositivo, activandoModo, esperandoPago, aprobado, error };

    // The result the caller gets for a payment recorded by hand.
    static inline const QString kManual = QStringLiteral("manual");

    // `repository`: none takes the one of the current container.
    explicit PointChargeDialog(qint64 montoCentavos, std::shared_ptr<MercadoPagoRepository> repository = {},
                               QWidget *parent = nullptr);
    ~PointChargeDialog() override;

    // Opens the dialog over `parent`, modal, and deletes it once closed (or with `parent`);
    // `alTerminar` runs once with its result.
    static void abrir(QWidget *parent, qint64 montoCentavos,
                      std::function<void(std::optional<QString> resultado)> alTerminar);

    // The intent whose outcome is not known yet, kept by the caller.
    struct Seguimiento {
        std::optional<IntentoPoint> pendiente; // looked up first instead of a new charge
        std::function<void(std::optional<IntentoPoint>)> alCambiar; // none once its outcome is known
    };
    static void abrirSiguiendo(QWidget *parent, qint64 montoCentavos, Seguimiento seguimiento,
                      std::function<void(std::optional<QString> resultado)> alTerminar);
    // Before the dialog is shown.
    void seguir(Seguimiento seguimiento);
    const std::optional<IntentoPoint> &intento() const { return intento_; }

    std::optional<QString> resultado() const { return resultado_; }
    Etapa etapa() const { return etapa_; }
    QString mensaje() const;
    // A status read started by the timer is still running.
    bool consultaEnCurso() const { return consultando_; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

public Q_SLOTS:
    // Escape and the window manager close through here: ignored, only the buttons close.
    void reject() override;

private:
    void irA(Etapa etapa);
    void mostrarError(const QString &mensaje);
    void mostrarTerminales(const std::vector<PointDeviceModel> &terminales);
    void refrescarBotones();
    void terminar(std::optional<QString> resultado);

    void cancelar();
    void registrarSinPoint();
    void iniciarCobro(const QString &terminalId);
    void alTick();
    void cerrarAprobado(const QString &intentId);
    void cambiarIntento(std::optional<IntentoPoint> intento);
    void resultadoDesconocido(const QString &mensaje);

    static async::Task<void> cargarDispositivos(QPointer<PointChargeDialog> self,
                                                std::shared_ptr<MercadoPagoRepository> repository);
    static async::Task<void> activarModoIntegrado(QPointer<PointChargeDialog> self,
                                                  std::shared_ptr<MercadoPagoRepository> repository,
                                                  std::vector<PointDeviceModel> otras);
    static async::Task<void> crearCobro(QPointer<PointChargeDialog> self,
                                        std::shared_ptr<MercadoPagoRepository> repository, IntentoPoint intento);
    static async::Task<void> consultar(QPointer<PointChargeDialog> self,
                                       std::shared_ptr<MercadoPagoRepository> repository, QString intentId);
    static async::Task<void> cancelarYVerificar(QPointer<PointChargeDialog> self,
                                                std::shared_ptr<MercadoPagoRepository> repository,
                                                QString terminalId, QString intentId);
    // "Registrar sin Point" with an intent of unknown outcome: cancels it and reads its state.
    static async::Task<void> retirarIntento(QPointer<PointChargeDialog> self,
                                            std::shared_ptr<MercadoPagoRepository> repository, IntentoPoint intento,
                                            std::optional<QString> intentId);

    qint64 monto_;
    std::shared_ptr<MercadoPagoRepository> repository_;
    Etapa etapa_ = Etapa::cargandoDispositivos;
    std::vector<PointDeviceModel> otras_;
    bool activando_ = false;
    std::optional<QString> mensaje_;
    std::unique_ptr<async::TimerHandle> poll_;
    std::unique_ptr<async::TimerHandle> cierre_;
    std::optional<QString> terminalId_;
    std::optional<QString> intentId_;
    std::optional<IntentoPoint> intento_;
    std::function<void(std::optional<IntentoPoint>)> alCambiarIntento_;
    bool cancelando_ = false;
    bool retirando_ = false; // "Registrar sin Point" is cancelling an intent of unknown outcome
    bool consultando_ = false;
    int ticks_ = 0;
    bool iniciado_ = false;
    bool cerrado_ = false;
    std::optional<QString> resultado_;

    QStackedWidget *paginas_;
    QVBoxLayout *filasTerminales_;
    QLabel *mensajeError_;
    QPushButton *activar_;
    QPushButton *cancelar_;
    QPushButton *registrarSinPoint_;
    QPushButton *consultarDeNuevo_;
    QPushButton *cerrar_;
};
