#pragma once

// The one HTTP client of the application's requests to the central service.
//
//   ApiResponse r = co_await client.get("/ventas", {{"page", 2}, {"search", texto}});
//   co_await client.post("/ventas", OrderedJson{{"id", id}, {"items", items}});
//
// Paths are relative to the base URL (the API root setting, read when the client is made).
// Every request carries the default headers ("Accept: application/json", and the bearer token
// once set) plus the request's own. A failure throws ApiError: with the response for a status
// outside 200-299, without one when no answer came. Connect time-out 8 s, receive time-out
// 15 s (inactivity). A request whose cancellation is cancelled is aborted and throws
// SolicitudCancelada (core/network/cancelacion.h). Redirects are followed within the same origin only, so the token never
// reaches another host; cookies are neither kept nor sent. Nothing is retried or logged.

#include "core/async/tasks.h"
#include "core/json/json.h"
#include "core/network/api_error.h"
#include "core/network/api_request.h"
#include "core/network/multipart_form.h"

#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>
#include <variant>

class QNetworkAccessManager;
class QNetworkReply;

class ApiClient {
public:
    struct Timeouts {
        std::chrono::milliseconds connect{8000};
        std::chrono::milliseconds receive{15000};
    };

    ApiClient();
    explicit ApiClient(Timeouts timeouts);
    // Requests still running fail as "no answer".
    ~ApiClient();
    ApiClient(const ApiClient &) = delete;
    ApiClient &operator=(const ApiClient &) = delete;

    // With a token, later requests carry "Authorization: Bearer <token>"; with none, no
    // Authorization header.
    void setToken(const std::optional<QString> &token);
    // Grows with every setToken: work that must stay within one session (the replay of a
    // business's queue) notes it and stops when it moves.
    quint64 tokenGeneration() const { return tokenGeneration_; }

    const QUrl &baseUrl() const { return baseUrl_; }

    async::Task<ApiResponse> get(QString path, QueryParams query = {}, RequestOptions options = {});
    async::Task<ApiResponse> post(QString path, OrderedJson body, RequestOptions options = {});
    async::Task<ApiResponse> postMultipart(QString path, MultipartForm form, RequestOptions options = {});
    async::Task<ApiResponse> postEmpty(QString path, RequestOptions options = {});
    // An "application/x-www-form-urlencoded" body of `fields`, in this order.
    async::Task<ApiResponse> postForm(QString path, QueryParams fields, RequestOptions options = {});
    async::Task<ApiResponse> put(QString path, OrderedJson body, RequestOptions options = {});
    async::Task<ApiResponse> del(QString path, RequestOptions options = {});
    async::Task<ApiResponse> del(QString path, OrderedJson body, RequestOptions options = {});

private:
    enum class Method { get, post, put, del };
    struct FormBody {
        QueryParams fields;
    };
    using Body = std::variant<std::monostate, OrderedJson, MultipartForm, FormBody>;

    async::Task<ApiResponse> send(Method method, QString path, QueryParams query, Body body,
                                  RequestOptions options);
    QNetworkReply *start(Method method, const QString &path, const QueryParams &query, const Body &body,
                         const RequestOptions &options);
    QUrl urlFor(const QString &path, const QueryParams &query) const;
    static QByteArray encodePairs(const QueryParams &pairs);

    QUrl baseUrl_;
    Timeouts timeouts_;
    std::optional<QByteArray> authorization_;
    quint64 tokenGeneration_ = 0;
    std::unique_ptr<QNetworkAccessManager> nam_;
};
