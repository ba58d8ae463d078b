#pragma once

// A card of the exercise chooser: the picture (90 high), a "Propio" badge on the gym's own
// exercises, the name on at most two lines and the group. Selected, it carries a check mark
// and an indigo border on a lavender tint. A tap calls `alTocar`. Its accessible name is the
// exercise's name.

#include "screens/rutinas/ejercicio_elegido.h"

#include <QWidget>

#include <functional>

class EjercicioImagen;

class TarjetaDeEjercicio : public QWidget {
    Q_OBJECT
public:
    TarjetaDeEjercicio(EjercicioElegido ejercicio, std::function<void()> alTocar, QWidget *parent = nullptr);

    const EjercicioElegido &ejercicio() const { return ejercicio_; }
    bool seleccionada() const { return seleccionada_; }
    void setSeleccionada(bool seleccionada);

    QSize sizeHint() const override { return QSize(240, 196); }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *) override;

private:
    EjercicioElegido ejercicio_;
    EjercicioImagen *foto_;
    QWidget *marcas_;
    std::function<void()> alTocar_;
    bool seleccionada_ = false;
};
