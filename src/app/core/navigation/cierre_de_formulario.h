#pragma once

// How a form page ends after a successful save: it closes itself, wherever it lies in its
// stack, and the page on top stays. When another page covers it (the bell opened the
// notifications meanwhile) the user is told the outcome on the window's messages.
//   cierre_de_formulario::cerrar(this, QStringLiteral("Compra registrada"));

#include <QString>
#include <QVariant>

class QWidget;

namespace cierre_de_formulario {

// Closes the page that holds `formulario` with `resultado`; `aviso` is shown when that page is
// not the one on top.
void cerrar(QWidget *formulario, const QString &aviso, const QVariant &resultado = {});

} // namespace cierre_de_formulario
