#pragma once

// The card-terminal charge that a membership charge borrows from the point of sale: given the
// total in cents it answers the terminal's order id once approved, "manual" when the card
// payment was recorded without the terminal, or none when closed or cancelled. The point of
// sale registers its dialog here; until one is registered, a card is charged as a card
// without a terminal account. A payment intent whose outcome is not known yet is handed over
// to the caller to keep, and handed back to be looked up before any other charge starts.

#include "models/intento_point.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

class QWidget;

namespace cobro_con_point {

using AlTerminar = std::function<void(std::optional<QString> ordenId)>;

// The intent of unknown outcome the caller keeps.
struct Seguimiento {
    std::optional<IntentoPoint> pendiente;                      // looked up first instead of a new charge
    std::function<void(std::optional<IntentoPoint>)> alCambiar; // none once its outcome is known
};

using Abrir = std::function<void(QWidget *parent, qint64 totalCentavos, Seguimiento seguimiento, AlTerminar alTerminar)>;

// Registers (or with an empty function removes) the charge dialog.
void registrar(Abrir abrir);
// Registers the point of sale's terminal dialog, as the application does at start.
void registrarDialogoDelPunto();
bool disponible();
// Opens the registered dialog; answers none at once when there is none.
void abrir(QWidget *parent, qint64 totalCentavos, Seguimiento seguimiento, AlTerminar alTerminar);

} // namespace cobro_con_point
