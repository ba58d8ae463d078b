#pragma once

#include "core/platform/plugin_registry.h"

#include <QStringList>

namespace host {

// Registrar keys, in registration order.
inline const QStringList kPluginKeys = {
    QStringLiteral("velmora.audio"),           QStringLiteral("velmora.connectivity"),
    QStringLiteral("velmora.device_info"),     QStringLiteral("velmora.file_selector"),
    QStringLiteral("velmora.secure_storage"),  QStringLiteral("velmora.google_sign_in"),
    QStringLiteral("velmora.barcode_scanner"), QStringLiteral("velmora.package_info"),
    QStringLiteral("velmora.printing"),        QStringLiteral("velmora.sqlite"),
    QStringLiteral("velmora.url_launcher"),    QStringLiteral("velmora.wakelock"),
};

// Registers the twelve native services, in order, each once under its own key.
void RegisterGeneratedPlugins(platform::PluginRegistry &registry);

} // namespace host
