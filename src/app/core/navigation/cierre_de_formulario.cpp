/*
 * Ends a form by removing or replacing its page through the Navigator that holds it, wherever that
 * page lies in the stack.
 */
#include "core/navigation/cierre_de_formulario.h"

#include "core/navigation/navigator.h"
#include "core/widgets/snack_bar.h"

namespace cierre_de_formulario {
namespace {

void avisarSiCubierto(Navigator *n, QWidget *formulario, const QString &aviso) {
    if (!aviso.isEmpty() && !n->isTopmost(formulario)) snack_bar::show(formulario, aviso);
}

} // namespace

void cerrar(QWidget *formulario, const QString &aviso, const QVariant &resultado) {
    Navigator *n = Navigator::of(formulario);
    if (!n) return;
    // Must come before the removal: a page already off the stack no longer counts as topmost, so
    // the message would show even for an uncovered form.
    avisarSiCubierto(n, formulario, aviso);
    n->remove(formulario, resultado);
}

bool reemplazar(QWidget *formulario, QWidget *siguiente, const QString &aviso) {
    Navigator *n = Navigator::of(formulario);
    if (!n || !n->contains(formulario)) {
        // No navigator has taken this page yet, so it can be deleted directly.
        delete siguiente;
        return false;
    }
    avisarSiCubierto(n, formulario, aviso);
    return n->replace(formulario, siguiente);
}

} // namespace cierre_de_formulario
