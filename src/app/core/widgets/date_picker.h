#pragma once

// The date picker: a month calendar in a modal dialog with the toolkit's own title and buttons
// ("Select date", "Cancel", "OK"), which the single locale en-US gives in English.
//   date_picker::abrir(this, inicial, hoy.addDays(-365), hoy.addDays(730),
//                      [alive](std::optional<QDate> elegida) { ... });
// Only days from `primera` to `ultima` can be chosen; an initial day outside them starts the
// calendar at the nearest bound. Children by object name: "calendario"; the dialog is
// "datePicker".

#include <QDate>

#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace date_picker {

// Opens the picker over the window of `parent` and deletes it once closed. `alElegir` runs
// once: with the chosen day, or none when it was dismissed.
QDialog *abrir(QWidget *parent, QDate inicial, QDate primera, QDate ultima,
               std::function<void(std::optional<QDate>)> alElegir);

} // namespace date_picker
