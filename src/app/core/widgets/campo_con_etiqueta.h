#pragma once

// A control under a small muted label, optionally with a small muted help text below it: the
// frame of drop-downs and other controls that carry no floating label of their own.
//   auto *rol = new QComboBox;
//   column->addWidget(campo_con_etiqueta::envolver(QStringLiteral("Rol"), rol));
//   column->addWidget(campo_con_etiqueta::envolver(QStringLiteral("IVA"), iva, QStringLiteral("Para la factura")));
// The label is the control's buddy and accessible name. Texts are plain text.

#include <QString>

class QWidget;

namespace campo_con_etiqueta {

QWidget *envolver(const QString &etiqueta, QWidget *control, const QString &ayuda = {});

// A small muted help text to sit under a field ("Debe ser menor al precio de venta").
QWidget *ayuda(const QString &texto);

} // namespace campo_con_etiqueta
