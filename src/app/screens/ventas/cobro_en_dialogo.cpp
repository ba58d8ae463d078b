/*
 * Wraps a dialog's end callback so the open flag follows the dialog: set before it is handed over,
 * cleared at the end, with the page notified both times.
 */
#include "screens/ventas/cobro_en_dialogo.h"

#include <QPointer>

#include <utility>

CobroEnDialogo::CobroEnDialogo(QObject *pagina, std::function<void()> alCambiar)
    : QObject(pagina), alCambiar_(std::move(alCambiar)) {}

CobroEnDialogo::AlTerminar CobroEnDialogo::seguir(AlTerminar alTerminar) {
    abierto_ = true;
    if (alCambiar_) alCambiar_();
    const QPointer<CobroEnDialogo> self(this);
    return [self, alTerminar = std::move(alTerminar)](std::optional<QString> resultado) {
        // The page owns this object and may destroy it before the dialog ends.
        if (self) {
            self->abierto_ = false;
            if (self->alCambiar_) self->alCambiar_();
        }
        if (alTerminar) alTerminar(std::move(resultado));
    };
}
