#pragma once

// The version of the application the service publishes.

#include "core/json/json.h"

#include <QString>

#include <optional>

struct InfoVersion {
    QString version; // shown to the user
    qint64 ultimaBuild = 0;
    std::optional<qint64> minimaBuild;
    QString urlDescarga; // absolute "https" address with a host
    std::optional<QString> notas; // trimmed; none when absent, not text or blank

    // None when anything required is missing, of another type, or the download address is
    // not an absolute https address.
    static std::optional<InfoVersion> desdeJson(const Json &body);
    // True for an absolute address of scheme https (any letter case) with a host.
    static bool esDireccionSegura(const QString &address);

    bool operator==(const InfoVersion &) const = default;
};
