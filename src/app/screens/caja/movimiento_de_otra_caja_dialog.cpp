/*
 * Lets the user drop a kept movement that cannot go into the open register, in two steps. texto()
 * words the reason from where the movement was made; ofrecerDescartar() shows it, and accepting
 * opens a second question whose acceptance alone calls `descartar`. Nothing here sends or deletes
 * the movement: that is left to the callback.
 */
#include "screens/caja/movimiento_de_otra_caja_dialog.h"

#include "core/widgets/escritura_incierta_dialog.h"
#include "core/widgets/form_dialog.h"
#include "core/widgets/plain_label.h"

#include <QPointer>

namespace movimiento_de_otra_caja_dialog {

// An unknown register gets its own sentence and `caja` is not looked at; for the other values of
// `lugar` the sentence names the register and says it has closed.
QString texto(const EscrituraIncierta &movimiento, caja_inciertas::Lugar lugar, const std::optional<CajaModel> &caja) {
    const QString donde = lugar == caja_inciertas::Lugar::cajaDesconocida
                              ? QStringLiteral("No sabemos en qué caja se hizo, así que no se puede enviar a esta.")
                              : QStringLiteral("Se hizo en ") + caja_inciertas::nombreDeLaCaja(caja) +
                                    QStringLiteral(", que ya se cerró, y no se puede enviar a otra caja.");
    return escritura_incierta_dialog::resumen(movimiento) + QStringLiteral(": no sabemos si se registró.\n\n") + donde +
           QStringLiteral(" Si no se registró, cargalo como un movimiento nuevo de esta caja.");
}

void ofrecerDescartar(QWidget *parent, const EscrituraIncierta &movimiento, caja_inciertas::Lugar lugar,
                      const std::optional<CajaModel> &caja, std::function<void()> descartar) {
    auto *dialog = new FormDialog({.titulo = QStringLiteral("Operación sin confirmar"),
                                   .confirmar = QStringLiteral("Descartar"),
                                   .nombreConfirmar = QStringLiteral("descartar")},
                                  parent);
    dialog->setObjectName(QStringLiteral("movimientoDeOtraCajaDialog"));
    auto *cuerpo = plain_text::parrafo(texto(movimiento, lugar, caja), 440);
    cuerpo->setObjectName(QStringLiteral("pregunta"));
    dialog->agregar(cuerpo);
    // The parent may be destroyed while either question is open, so both callbacks hold it weakly
    // and do nothing once it is gone.
    const QPointer<QWidget> vivo(parent);
    FormDialog::abrir(dialog, [vivo, descartar = std::move(descartar)](bool aceptado) {
        if (!aceptado || !vivo) return;
        FormDialog::preguntar(vivo,
                              {.titulo = QStringLiteral("¿Descartar la operación?"),
                               .confirmar = QStringLiteral("Descartar"),
                               .nombreConfirmar = QStringLiteral("confirmarDescarte")},
                              QStringLiteral("No se va a enviar. Si no se había registrado, no va a figurar en "
                                             "ninguna caja."),
                              [vivo, descartar](bool si) {
                                  // Checked again because the parent can disappear between the two
                                  // answers. `descartar` is copied into this callback, since the
                                  // first one may be gone by the time it runs.
                                  if (si && vivo) descartar();
                              });
    });
}

} // namespace movimiento_de_otra_caja_dialog
