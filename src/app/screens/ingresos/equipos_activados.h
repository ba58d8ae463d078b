#pragma once

#include "models/gimnasio_config_model.h"

#include <QSet>
#include <QWidget>

class BusySpinner;
class FilasPorClave;
class PlainLabel;
class QPushButton;
namespace state {
class Consumer;
}

// "Equipos activados": the kiosk devices of the business, each with "Desactivar", which
// revokes it at once; the button is busy while that runs. Children by object name: "mensajeEquipos", "cargandoEquipos"; rows are
// ListTiles named "equipo" with a "desactivar" button.
class EquiposActivados : public QWidget {
    Q_OBJECT
public:
    explicit EquiposActivados(QWidget *parent = nullptr);

    // Revokes the device `id`; `boton` is its row's button (found when not given).
    void desactivar(const QString &id, QPushButton *boton = nullptr);

private:
    void render();

    state::Consumer *consumer_;
    BusySpinner *cargando_;
    PlainLabel *mensaje_;
    FilasPorClave *filas_;
    QSet<QString> enCurso_;
};

namespace configuracion_ingreso_screen {
// The text of a failed action: the service's "message" when its error answer has one, else
// `fallback`.
QString mensajeDe(std::exception_ptr error, const QString &fallback);
// "Todavía sin usar", or "Último uso: " and dd/mm/yyyy HH:MM.
QString ultimoUso(const TabletModel &tablet);
} // namespace configuracion_ingreso_screen
