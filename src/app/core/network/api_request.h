#pragma once

// Query parameters and per-request options of ApiClient.

#include <QByteArray>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class Cancelacion;

// A query value: a text or an integer.
class QueryValue {
public:
    QueryValue(const QString &text) : text_(text) {}
    QueryValue(const char *text) : text_(QString::fromUtf8(text)) {}
    QueryValue(int n) : text_(QString::number(n)) {}
    QueryValue(qint64 n) : text_(QString::number(n)) {}
    QueryValue(bool) = delete; // say which text the service expects

    const QString &text() const { return text_; }

private:
    QString text_;
};

// Query parameters, sent in this order.
using QueryParams = std::vector<std::pair<QString, QueryValue>>;

struct RequestOptions {
    // Headers added to the client's defaults for this request only (a same name replaces).
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    // Keep the answer as raw bytes instead of decoding it.
    bool bytes = false;
    // Leave out the signed-in user's "Authorization" header (a request that identifies itself
    // otherwise, as the kiosk does).
    bool withoutAuthorization = false;
    // Aborts the request when cancelled (see core/network/cancelacion.h).
    std::shared_ptr<Cancelacion> cancelacion;
};
