#pragma once

// "Ejercicios del día N": the gym's own exercises and then the built-in catalogue as a grid of
// cards, with an accent-insensitive search by name and a muscle-group filter. Tapping cards
// selects them (selections survive searches and filters); "Agregar N" closes the page with the
// chosen exercises in the order they were selected (a QVariant holding a
// std::vector<EjercicioElegido>). "Ejercicio propio" creates an own exercise, selected at once.
// Children by object name: "buscar", "grupos", "propio", "agregar", "sinResultados", and one
// TarjetaDeEjercicio per candidate.

#include "screens/rutinas/ejercicio_elegido.h"

#include <QHash>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class AppTextField;
class ChipsDeEleccion;
class FloatingActionButton;
class PlainLabel;
class QGridLayout;
class QScrollArea;
class TarjetaDeEjercicio;
namespace state {
class Consumer;
}

class ElegirEjerciciosScreen : public QWidget {
    Q_OBJECT
public:
    explicit ElegirEjerciciosScreen(int dia, QWidget *parent = nullptr);

    // The selection in the order it was made.
    std::vector<EjercicioElegido> seleccion() const;
    // The cards shown now, in order.
    std::vector<TarjetaDeEjercicio *> tarjetas() const { return visibles_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    void colocar();
    void alternar(const EjercicioElegido &ejercicio);
    void crearPropio();
    void cerrarConSeleccion();
    TarjetaDeEjercicio *tarjetaDe(const EjercicioElegido &ejercicio);

    state::Consumer *consumer_;
    AppTextField *buscar_;
    ChipsDeEleccion *grupos_;
    QWidget *grilla_;
    QGridLayout *celdas_;
    QScrollArea *area_;
    PlainLabel *sinResultados_;
    FloatingActionButton *agregar_;
    QString busqueda_;
    std::optional<QString> filtro_;
    std::vector<QString> ordenSeleccion_;
    QHash<QString, EjercicioElegido> seleccionados_;
    QHash<QString, TarjetaDeEjercicio *> hechas_;
    std::vector<TarjetaDeEjercicio *> visibles_;
    int columnas_ = 0;
};

namespace elegir_ejercicios_screen {

// Lower case (Unicode rules), then á é í ó ú ü ñ as a e i o u u n.
QString sinAcentos(const QString &texto);

// Whether an exercise of `nombre` and `grupo` is shown for the search text and group filter.
bool coincide(const QString &nombre, const std::optional<QString> &grupo, const QString &busqueda,
              const std::optional<QString> &filtro);

} // namespace elegir_ejercicios_screen
