#pragma once

#include "core/async/subscription.h"
#include "core/async/tasks.h"

#include <QWidget>

class AppTextField;
class EquiposActivados;
class Interruptor;
class PlainLabel;
class QPushButton;
namespace state {
class Consumer;
}

// "Ingresos y tablets", for administrators: the check-in rules (grace days, notice days, the
// automatic WhatsApp notices), the WhatsApp connection, turning this computer into the kiosk,
// and the kiosk devices already activated. Children by object name: "tolerancia", "aviso",
// "avisosWhatsapp" (the switch), "subtituloWhatsapp", "conectarWhatsapp", "guardar",
// "activar", "equipos".
class ConfiguracionIngresoScreen : public QWidget {
    Q_OBJECT
public:
    explicit ConfiguracionIngresoScreen(QWidget *parent = nullptr);
    ~ConfiguracionIngresoScreen() override;

    void guardar();
    void conectarWhatsapp();
    void activar();
    bool esperandoRetorno() const { return esperandoRetorno_; }

private:
    void render();
    void avisar(const QString &texto);
    async::Task<void> guardarConfiguracion(qint64 tolerancia, qint64 aviso);
    async::Task<void> abrirConexionWhatsapp();
    async::Task<void> activarEsteEquipo();

    state::Consumer *consumer_;
    AppTextField *tolerancia_;
    AppTextField *aviso_;
    Interruptor *avisosWhatsapp_;
    PlainLabel *subtituloWhatsapp_;
    QPushButton *conectar_;
    QPushButton *guardar_;
    QPushButton *activar_;
    EquiposActivados *equipos_;
    bool lleno_ = false;
    bool guardando_ = false;
    bool valorInterruptor_ = false;
    bool conectando_ = false;
    bool esperandoRetorno_ = false;
    bool activando_ = false;
    async::Subscription ciclo_;
};
