/*
 * Derives the realtime address from the base URL, read from the settings again at each call of
 * current().
 */
#include "core/network/realtime_config.h"

#include "core/config/settings.h"

RealtimeConfig RealtimeConfig::fromBaseUrl(const QUrl &baseUrl) {
    const bool secure = baseUrl.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    return RealtimeConfig{secure ? QStringLiteral("wss") : QStringLiteral("ws"), baseUrl.host(), secure ? 443 : 8080};
}

RealtimeConfig RealtimeConfig::current() { return fromBaseUrl(settings::apiBaseUrl()); }
