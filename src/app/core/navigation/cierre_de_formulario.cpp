#include "core/navigation/cierre_de_formulario.h"

#include "core/navigation/navigator.h"
#include "core/widgets/snack_bar.h"

namespace cierre_de_formulario {

void cerrar(QWidget *formulario, const QString &aviso, const QVariant &resultado) {
    Navigator *n = Navigator::of(formulario);
    if (!n) return;
    if (!n->isTopmost(formulario)) snack_bar::show(formulario, aviso);
    n->remove(formulario, resultado);
}

} // namespace cierre_de_formulario
