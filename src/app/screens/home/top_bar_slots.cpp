#include "screens/home/top_bar_slots.h"

#include "screens/home/sync_status_indicator.h"

#include <QWidget>

namespace top_bar_slots {
namespace {
QWidget *reserved(const char *name) {
    auto *place = new QWidget;
    place->setObjectName(QString::fromLatin1(name));
    place->setFixedSize(0, 0);
    return place;
}
} // namespace

QWidget *syncStatusIndicator() { return new SyncStatusIndicator; }

QWidget *notificacionesBoton() { return reserved("notificacionesBoton"); }

} // namespace top_bar_slots
