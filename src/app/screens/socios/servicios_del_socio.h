#pragma once

#include "models/membresia_model.h"
#include "models/socio_model.h"

#include <QWidget>

class FilasPorClave;
class QLabel;
class QPushButton;
class BusySpinner;
namespace state {
class Consumer;
}

// The memberships block of a member's record: the heading "Servicios" with "Asignar y cobrar"
// (for users who may sell), and one row per membership with its state; administrators freeze,
// unfreeze and cancel from the row. Children by object name: "asignar", "mensaje", and per row
// (a MembresiaRow) the buttons "congelar", "descongelar", "cancelarServicio".
class ServiciosDelSocio : public QWidget {
    Q_OBJECT
public:
    explicit ServiciosDelSocio(const SocioModel &socio, QWidget *parent = nullptr);

    FilasPorClave *filas() const { return filas_; }

private:
    void render();
    void preguntarCancelar(const MembresiaModel &m);
    void preguntarCongelar(const MembresiaModel &m);
    void escribir(QString membresiaId, int accion);

    SocioModel socio_;
    state::Consumer *consumer_;
    QPushButton *asignar_;
    BusySpinner *cargando_;
    QLabel *mensaje_;
    FilasPorClave *filas_;
    bool admin_ = false;
    QString ocupada_; // the membership whose change is running
    int accionEnCurso_ = 0; // and which change it is
};

namespace servicios_del_socio {

// The state of a membership as the block writes it: "Cancelado", "Congelado desde el ...",
// "Empieza el ...", "Venció el ...", "Vence hoy", "Vence el ... (N días)".
QString estado(const MembresiaModel &m);

} // namespace servicios_del_socio
