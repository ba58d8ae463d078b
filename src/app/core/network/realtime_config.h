#pragma once

// Where the realtime server is: the host of the service's base URL, "wss" on port 443 when the
// base URL is https, else "ws" on port 8080. There is no setting of its own.

#include <QString>
#include <QUrl>

struct RealtimeConfig {
    QString scheme; // "wss" or "ws"
    QString host;   // the base URL's host
    int port = 0;   // 443 or 8080

    // The rule applied to `baseUrl`.
    static RealtimeConfig fromBaseUrl(const QUrl &baseUrl);
    // The rule applied to the base URL setting now.
    static RealtimeConfig current();

    bool operator==(const RealtimeConfig &) const = default;
};
