#pragma once

// How a form page ends after a successful save: it closes itself, wherever it lies in its
// stack, and the page on top stays. When another page covers it (the bell opened the
// notifications meanwhile) the user is told the outcome on the window's messages.
//   cierre_de_formulario::cerrar(this, QStringLiteral("Compra registrada"));
//   cierre_de_formulario::reemplazar(this, new VentaDetailScreen(id), QStringLiteral("..."));

#include <QString>
#include <QVariant>

class QWidget;

namespace cierre_de_formulario {

// Closes the page that holds `formulario` with `resultado`; `aviso` (when not empty) is shown
// when that page is not the one on top.
void cerrar(QWidget *formulario, const QString &aviso, const QVariant &resultado = {});

// Puts `siguiente` in the place of the page that holds `formulario` (a converted document gives
// way to its sale); `aviso` is shown when that page is not the one on top. `siguiente` is
// released when there is no such place. Answers whether it took the place.
bool reemplazar(QWidget *formulario, QWidget *siguiente, const QString &aviso);

} // namespace cierre_de_formulario
