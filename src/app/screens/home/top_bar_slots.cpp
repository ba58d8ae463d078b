/*
 * Creates both top-bar widgets with no parent given, so whoever places them must take ownership.
 */
#include "screens/home/top_bar_slots.h"

#include "screens/home/sync_status_indicator.h"
#include "screens/notificaciones/notificaciones_boton.h"

namespace top_bar_slots {

QWidget *syncStatusIndicator() { return new SyncStatusIndicator; }

QWidget *notificacionesBoton() { return new NotificacionesBoton; }

} // namespace top_bar_slots
