/*
 * Keeps a floating button in a page's lower right corner and reserves the strip under the body for
 * it. Both sizes come from the button's sizeHint, so strip and position agree as long as the page
 * runs both again after a resize or a visibility change.
 */
#include "core/navigation/boton_flotante.h"

#include <QEvent>
#include <QWidget>

namespace boton_flotante {

namespace {

constexpr int kMargen = 16;

class VigiaDeVisibilidad : public QObject {
public:
    VigiaDeVisibilidad(QWidget *boton, std::function<void()> alCambiar)
        : QObject(boton), alCambiar_(std::move(alCambiar)) {
        boton->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override {
        // These two follow the button's own shown or hidden flag; plain Show and Hide would also
        // fire whenever its page comes and goes.
        if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) alCambiar_();
        return false;
    }

private:
    std::function<void()> alCambiar_;
};

} // namespace

int espacioDebajo(const QWidget *boton) {
    if (!boton || boton->isHidden()) return 0;
    return boton->sizeHint().height() + 2 * kMargen;
}

void ubicar(QWidget *boton, const QWidget *pagina) {
    if (!boton) return;
    const QSize s = boton->sizeHint();
    // On a 400 x 600 page a 120 x 48 button lands at x = 264, y = 536; its strip is 80 high and
    // starts at 520.
    boton->setGeometry(pagina->width() - kMargen - s.width(), pagina->height() - kMargen - s.height(), s.width(),
                       s.height());
    boton->raise();
}

void alMostrarOOcultar(QWidget *boton, std::function<void()> alCambiar) {
    if (boton) new VigiaDeVisibilidad(boton, std::move(alCambiar));
}

} // namespace boton_flotante
