#include "core/config/settings.h"

#include <QProcessEnvironment>

namespace settings {
namespace {
QUrl &baseUrl() {
    static QUrl url(QStringLiteral("https://api.velmora.app"));
    return url;
}
} // namespace

QUrl apiBaseUrl() { return baseUrl(); }

void setApiBaseUrl(const QUrl &url) { baseUrl() = url; }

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
    for (const QString &arg : arguments) {
        if (arg.startsWith(QStringLiteral("--api-url=")))
            setApiBaseUrl(QUrl(arg.mid(QStringLiteral("--api-url=").size())));
    }
}

} // namespace settings
