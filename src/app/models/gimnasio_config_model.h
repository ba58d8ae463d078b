#pragma once

// The business's check-in rules kept by the service, and one activated kiosk device.

#include "core/json/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct GimnasioConfigModel {
    qint64 toleranciaDias = 0; // days after expiry a member may still enter
    qint64 avisoDias = 5;      // days before expiry a member is notified
    bool avisosWhatsapp = false;

    static GimnasioConfigModel fromJson(const Json &json);
    bool operator==(const GimnasioConfigModel &) const = default;
};

struct TabletModel {
    QString id;
    QString nombre;
    std::optional<QDateTime> ultimoUsoAt; // local time

    static TabletModel fromJson(const Json &json);
    bool operator==(const TabletModel &) const = default;
};
