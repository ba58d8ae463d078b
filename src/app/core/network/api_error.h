#pragma once

// What a request to the service gives back, and how it fails.

#include "core/json/json.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>

// An answer of the service.
struct ApiResponse {
    int status = 0;
    // The body decoded as JSON (object, array, null for an empty body). A body that is not
    // JSON is kept as a JSON text holding it. Null when the bytes were asked for.
    Json body;
    // The raw body, only when the request asked for bytes.
    QByteArray bytes;
};

// A failed request. With a response: the service answered with a status outside 200-299.
// Without one: no answer came (refused, unreachable, connect or receive time-out, cut off).
// what() is a Spanish text fit to show the user when nothing better is at hand.
// "Maybe received" (quizaRecibido) is every failure after the request may have reached the
// service: no answer once it was sent (receive time-out, reset or closed connection, an answer
// cut short) and the statuses 408, 429 and 5xx, which a gateway gives after the service acted.
class ApiError : public std::runtime_error {
public:
    // No answer; `detail` says why, for developers.
    explicit ApiError(QString detail);
    // No answer after the request went out: the service may have acted on it.
    static ApiError enviadoSinRespuesta(QString detail);
    // An answer with this status leaves open whether the service acted on the request.
    static bool estadoQuizaRecibido(int status);
    // An error answer.
    explicit ApiError(ApiResponse response);

    const std::optional<ApiResponse> &response() const { return response_; }
    bool hasResponse() const { return response_.has_value(); }
    // The answer's status, or none without an answer.
    std::optional<int> status() const;
    // Why, in developer terms ("connect time-out after 8000 ms", Qt's error text, "HTTP 500").
    const QString &detail() const { return detail_; }
    // A write failed this way may have been recorded all the same.
    bool quizaRecibido() const { return quizaRecibido_; }
    // The service's own decision about the write (400, 404, 409, 422): it was not recorded.
    // Any other answer (401 and 403 are checked before the write is looked at) says nothing
    // about an earlier attempt of the same write.
    bool rechazaLaEscritura() const;

private:
    std::optional<ApiResponse> response_;
    QString detail_;
    bool quizaRecibido_ = false;
};
