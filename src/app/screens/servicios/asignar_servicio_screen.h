#pragma once

#include "models/intento_point.h"
#include "models/servicio_model.h"
#include "models/socio_model.h"

#include <QWidget>

#include <exception>
#include <optional>
#include <vector>

class CobroEnDialogo;
class FormaPagoSelector;
class PaginaConEstados;
class PrimaryButton;
class QComboBox;
class QLabel;
namespace state {
class Consumer;
}

// "Asignar servicio a ...": the desk picks an active plan and a payment method and charges
// the member; the service records the membership, the sale and the cash movement. The
// assignment id is made once and resent by every retry; once a terminal charge was approved (or
// an attempt got no answer) the plan and the method stay as they are, so a retry cannot charge
// anything else. The charge is kept per member beyond the page and the run (cobro_membresia):
// opening the page again offers to finish it, never a second card charge. So is a terminal
// charge whose creation got no answer: "Cobrar y asignar" looks it up before another can start.
// The banner of a held charge shows only when no charge dialog follows the charge.
// Children by object name: "servicio", "terminos", "formaPago", "total", "cobrar",
// "avisoCobroRetenido".
class AsignarServicioScreen : public QWidget {
    Q_OBJECT
public:
    explicit AsignarServicioScreen(SocioModel socio, QWidget *parent = nullptr);

    // The total in cents: 0 without a plan, else the plan's price less the member's discount.
    qint64 total() const;
    bool ocupado() const { return ocupado_; }
    bool conectado() const { return conectado_; }
    const std::optional<QString> &asignacionId() const { return asignacionId_; }
    const std::optional<QString> &ordenId() const { return ordenId_; }
    const std::optional<IntentoPoint> &intentoPoint() const { return intentoPoint_; }
    PaginaConEstados *pagina() const { return pagina_; }

private:
    void render();
    void construirFormulario();
    void refrescarFormulario();
    void elegirServicio(int indice);
    void cobrar();
    void enviar();
    void terminar(std::exception_ptr error, bool sinRespuesta);
    bool bloqueado() const;
    void guardarCobro();
    void cobrarConPoint();

    SocioModel socio_;
    state::Consumer *consumer_;
    CobroEnDialogo *cobroEnDialogo_;
    PaginaConEstados *pagina_;
    std::vector<ServicioModel> servicios_;
    std::optional<ServicioModel> elegido_;
    QString formaPago_;
    bool conectado_ = false;
    bool ocupado_ = false;
    bool sinRespuesta_ = false; // an attempt got no answer: the service may hold it
    std::optional<QString> asignacionId_;
    std::optional<QString> ordenId_;
    std::optional<IntentoPoint> intentoPoint_; // a terminal charge of unknown outcome
    std::optional<QString> servicioRetenido_; // the kept charge's plan, until the list shows it

    QWidget *formulario_ = nullptr;
    QLabel *avisoRetenido_ = nullptr;
    QComboBox *servicio_ = nullptr;
    QLabel *terminos_ = nullptr;
    FormaPagoSelector *selector_ = nullptr;
    QLabel *total_ = nullptr;
    PrimaryButton *cobrar_ = nullptr;
};

namespace asignar_servicio_screen {

// The floating text of a failed assignment.
QString mensajeDe(std::exception_ptr error, bool ordenRetenida);

// Reads the member and pushes its "Asignar servicio" on top of `desde`'s pages; a failed read
// is said in a floating message.
void abrirDelSocio(QWidget *desde, const QString &socioId);

} // namespace asignar_servicio_screen
