#pragma once

class QWidget;

// The places of the top bar that other parts fill: the synchronisation indicator and the
// notifications bell. Until those exist, each place holds an empty widget.
namespace top_bar_slots {

// `SyncStatusIndicator` goes here.
QWidget *syncStatusIndicator();
// `NotificacionesBoton` goes here.
QWidget *notificacionesBoton();

} // namespace top_bar_slots
