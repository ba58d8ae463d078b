#pragma once

class QWidget;

// The places of the top bar that other parts fill: the synchronisation indicator and the
// notifications bell. Until the bell exists, its place holds an empty widget.
namespace top_bar_slots {

// A new `SyncStatusIndicator`.
QWidget *syncStatusIndicator();
// `NotificacionesBoton` goes here.
QWidget *notificacionesBoton();

} // namespace top_bar_slots
