#pragma once

// One row of the terminals list (private to the terminals screen).

#include "models/dispositivo_model.h"

#include <QPointer>
#include <QWidget>

class ListTile;
class QPushButton;

// A round badge (a register on green while active, a power-off sign on grey once deactivated),
// the name ("Sin nombre" when none) over "Activo · Caja abierta · Última vez: 03/02/2025", and
// one action at the right: "Cerrar caja" while a register is open, otherwise "Desactivar" or
// "Reactivar". The action is disabled while its request runs. Messages go to `pagina` (the
// list page) and only while it exists. Children by object name: "insigniaActivo" or
// "insigniaDesactivado", "accion".
class DispositivoTile : public QWidget {
    Q_OBJECT
public:
    DispositivoTile(DispositivoModel dispositivo, QWidget *pagina, QWidget *parent = nullptr);

    const DispositivoModel &dispositivo() const { return dispositivo_; }
    ListTile *tile() const { return tile_; }
    QPushButton *accion() const { return accion_; }

private:
    void cambiarEstado();
    void cerrarCaja();
    void cerrarConMonto(qint64 contado);

    DispositivoModel dispositivo_;
    QPointer<QWidget> pagina_;
    ListTile *tile_;
    QPushButton *accion_;
};

namespace dispositivo_tile {

// "Vas a cerrar la caja abierta en Mostrador desde el 03/02/2025 a las 09:05. …" (no time part
// when the opening is unknown).
QString textoDeConfirmacion(const QString &nombre, const std::optional<QDateTime> &abiertaAt);

// The result part of the closing message: "sin diferencia", "faltan $12.50", "sobran $1500.00".
QString resultadoDeDiferencia(std::optional<qint64> diferencia);

} // namespace dispositivo_tile
