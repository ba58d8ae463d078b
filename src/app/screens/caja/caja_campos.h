#pragma once

// Pieces shared by the register dialogs: the amount field with its "$ " prefix, a hint shown
// while a field is being filled, the title and the row of buttons, and the reading of typed
// amounts.

#include <QString>

#include <optional>

#include <functional>

class AppTextField;
class QDialog;
class QLabel;
class QPushButton;
class QLayout;

namespace caja_campos {

// Cents of a typed amount: "," counts as the decimal point; refused (none) when it is not a
// plain number or is negative. "2,5" -> 250, "0" -> 0, "1.234,5" -> none.
std::optional<qint64> leerMonto(const QString &typed);

// An amount field: the label, a "$ " prefix once the field is focused or filled, the number
// keyboard hint.
AppTextField *campoMonto(const QString &label, const QString &objectName);

// Shows `hint` inside the field while it is focused and empty.
void ponerPista(AppTextField *field, const QString &hint);

// The heading of a register dialog.
QLabel *tituloDialogo(const QString &text);

// A grey line of a dialog (plain text).
QLabel *lineaGris(const QString &text, const QString &objectName);

// A text button of a dialog's button row.
QPushButton *botonDialogo(const QString &text, const QString &objectName);

// The row of a dialog's buttons, at its right end.
QLayout *filaBotones(QPushButton *cancelar, QPushButton *confirmar);

// Calls `responder(accepted)` each time `dialog` finishes; a failure of it goes to the
// developer output under `contexto`.
void alTerminar(QDialog *dialog, const QString &contexto, std::function<void(bool accepted)> responder);

} // namespace caja_campos
