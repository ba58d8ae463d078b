#pragma once

class QWidget;

// The places of the top bar that other parts fill: the synchronisation indicator and the
// notifications bell.
namespace top_bar_slots {

// A new `SyncStatusIndicator`.
QWidget *syncStatusIndicator();
// A new `NotificacionesBoton`.
QWidget *notificacionesBoton();

} // namespace top_bar_slots
