#pragma once

// The card-terminal charge that a membership charge borrows from the point of sale: given the
// total in cents it answers the terminal's order id once approved, "manual" when the card
// payment was recorded without the terminal, or none when closed or cancelled. The point of
// sale registers its dialog here; until one is registered, a card is charged as a card
// without a terminal account.

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

class QWidget;

namespace cobro_con_point {

using AlTerminar = std::function<void(std::optional<QString> ordenId)>;
using Abrir = std::function<void(QWidget *parent, qint64 totalCentavos, AlTerminar alTerminar)>;

// Registers (or with an empty function removes) the charge dialog.
void registrar(Abrir abrir);
bool disponible();
// Opens the registered dialog; answers none at once when there is none.
void abrir(QWidget *parent, qint64 totalCentavos, AlTerminar alTerminar);

} // namespace cobro_con_point
