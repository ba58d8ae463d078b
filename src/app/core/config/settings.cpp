#include "core/config/settings.h"

#include <QProcessEnvironment>

namespace settings {
namespace {
QUrl &baseUrl() {
    static QUrl url(QStringLiteral("https://api.velmora.app"));
    return url;
}
QString &appKey() {
    static QString key(QStringLiteral("vlm7rt2q9k4x8m3p5d6w1zc"));
    return key;
}
} // namespace

QUrl apiBaseUrl() { return baseUrl(); }

void setApiBaseUrl(const QUrl &url) { baseUrl() = url; }

QString realtimeAppKey() { return appKey(); }

void setRealtimeAppKey(const QString &key) { appKey() = key; }

QUrl contratoUrl() {
    const QUrl base = apiBaseUrl();
    QUrl url;
    url.setScheme(base.scheme());
    url.setHost(base.host());
    url.setPort(base.port());
    url.setPath(QStringLiteral("/contrato"));
    return url;
}

void readFromEnvironment(const QStringList &arguments) {
    const QString fromEnv = QProcessEnvironment::systemEnvironment().value(QStringLiteral("VELMORA_API_URL"));
    if (!fromEnv.isEmpty()) setApiBaseUrl(QUrl(fromEnv));
    const QString keyFromEnv = QProcessEnvironment::systemEnvironment().value(QStringLiteral("VELMORA_REALTIME_KEY"));
    if (!keyFromEnv.isEmpty()) setRealtimeAppKey(keyFromEnv);
    for (const QString &arg : arguments) {
        if (arg.startsWith(QStringLiteral("--api-url=")))
            setApiBaseUrl(QUrl(arg.mid(QStringLiteral("--api-url=").size())));
        if (arg.startsWith(QStringLiteral("--realtime-key=")))
            setRealtimeAppKey(arg.mid(QStringLiteral("--realtime-key=").size()));
    }
}

} // namespace settings
