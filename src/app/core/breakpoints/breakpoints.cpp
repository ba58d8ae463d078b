/*
 * Measures the top-level window, not the widget's own width.
 */
#include "core/breakpoints/breakpoints.h"

#include <QWidget>

namespace breakpoints {

bool esEscritorio(const QWidget *context) { return context && esEscritorio(qreal(context->window()->width())); }

} // namespace breakpoints
