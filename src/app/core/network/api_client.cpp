#include "core/network/api_client.h"

#include "core/async/en_segundo_plano.h"
#include "core/config/settings.h"
#include "core/network/cancelacion.h"

#include <QByteArrayList>
#include <QCoroNetworkReply>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <stdexcept>
#include <utility>

namespace {

// Why we aborted a reply ourselves (a receive time-out also ends as "operation canceled").
constexpr char kAbortReason[] = "velmoraAbortReason";
// Set on a reply its owner cancelled.
constexpr char kCancelled[] = "velmoraCancelled";
constexpr char kSent[] = "velmoraSent";

QString encode(const QString &s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); }

bool isSuccess(int status) { return status >= 200 && status <= 299; }

// Failures of the connection itself: no usable answer came.
bool isTransportFailure(QNetworkReply::NetworkError e) {
    if (e == QNetworkReply::TooManyRedirectsError || e == QNetworkReply::InsecureRedirectError) return false;
    return (e >= 1 && e <= 99) || (e >= 101 && e <= 199);
}

// Header fields end at a line break: a value holding one would forge headers.
void checkHeader(const QByteArray &name, const QByteArray &value) {
    for (const QByteArray &part : {name, value})
        if (part.contains('\r') || part.contains('\n') || part.contains('\0'))
            throw std::invalid_argument("Cabecera inválida: " + name.left(40).toStdString());
}

// JSON when it parses; otherwise the text itself; null when empty.
Json decode(const QByteArray &data) {
    if (data.trimmed().isEmpty()) return nullptr;
    try {
        return json::parse(data);
    } catch (const Json::parse_error &) {
        return QString::fromUtf8(data).toStdString();
    }
}

// Marks the reply once any of its request went out.
void markSent(QNetworkReply *reply) {
    QObject::connect(reply, &QNetworkReply::requestSent, reply, [reply] { reply->setProperty(kSent, true); });
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [reply](qint64 sent, qint64) {
        if (sent > 0) reply->setProperty(kSent, true);
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] { reply->setProperty(kSent, true); });
}

void armConnectTimeout(QNetworkReply *reply, std::chrono::milliseconds timeout) {
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, timeout] {
        reply->setProperty(kAbortReason, QStringLiteral("connect time-out after %1 ms").arg(timeout.count()));
        reply->abort();
    });
    // Connected once anything went out or came back.
    QObject::connect(reply, &QNetworkReply::requestSent, timer, &QTimer::stop);
    QObject::connect(reply, &QNetworkReply::uploadProgress, timer, [timer](qint64 sent, qint64) {
        if (sent > 0) timer->stop();
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, timer, &QTimer::stop);
    timer->start(timeout);
}

// Answers at most this large are decoded where they arrive; larger ones off the event loop.
constexpr qsizetype kDecodeInPlace = 64 * 1024;

// A connection closed before the body announced in Content-Length arrived. (A compressed answer
// announces its compressed size, so it is not compared.)
bool cutShort(const QNetworkReply *reply, qsizetype received) {
    if (!reply->rawHeader("Content-Encoding").isEmpty()) return false;
    bool ok = false;
    const qint64 announced = reply->rawHeader("Content-Length").toLongLong(&ok);
    return ok && received < announced;
}

// The body in the pieces read off the reply as they came in, so that a large answer is never
// copied in one go on the event loop's thread.
struct ReceivedBody {
    QByteArrayList pieces;
    qsizetype size = 0;

    void append(QByteArray piece) {
        if (piece.isEmpty()) return;
        size += piece.size();
        pieces.push_back(std::move(piece));
    }
    QByteArray joined() && {
        if (pieces.size() == 1) return std::move(pieces.front());
        QByteArray all;
        all.reserve(size);
        for (const QByteArray &piece : std::as_const(pieces)) all.append(piece);
        pieces.clear();
        return all;
    }
};

// Reads what arrives as it arrives.
std::shared_ptr<ReceivedBody> collectBody(QNetworkReply *reply) {
    auto body = std::make_shared<ReceivedBody>();
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, body] { body->append(reply->readAll()); });
    return body;
}

struct Answered {
    int status = 0;
    ReceivedBody body;
};

// The answer of a successful request; throws ApiError for every failure.
Answered finish(QNetworkReply *reply, ReceivedBody received, std::chrono::milliseconds receiveTimeout) {
    reply->deleteLater();
    const auto error = reply->error();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();

    if (reply->property(kCancelled).toBool()) throw SolicitudCancelada();
    // Once the request went out, a failure without an answer leaves open whether it was acted on.
    const bool sent = reply->property(kSent).toBool();
    const auto sinRespuesta = [sent](QString detail) {
        return sent ? ApiError::enviadoSinRespuesta(std::move(detail)) : ApiError(std::move(detail));
    };
    const QString ourAbort = reply->property(kAbortReason).toString();
    if (!ourAbort.isEmpty()) throw sinRespuesta(ourAbort);
    if (error == QNetworkReply::OperationCanceledError)
        throw ApiError::enviadoSinRespuesta(QStringLiteral("receive time-out after %1 ms").arg(receiveTimeout.count()));
    if (isTransportFailure(error) || status == 0 || (isSuccess(status) && error != QNetworkReply::NoError))
        throw sinRespuesta(reply->errorString());

    received.append(reply->readAll());
    if (cutShort(reply, received.size))
        throw ApiError::enviadoSinRespuesta(QStringLiteral("answer cut short: %1 bytes received").arg(received.size));
    if (!isSuccess(status)) throw ApiError(ApiResponse{status, decode(std::move(received).joined()), {}});
    return {status, std::move(received)};
}

} // namespace

ApiClient::ApiClient() : ApiClient(Timeouts{}) {}

ApiClient::ApiClient(Timeouts timeouts)
    : baseUrl_(settings::apiBaseUrl()), timeouts_(timeouts), nam_(std::make_unique<QNetworkAccessManager>()) {
    nam_->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

ApiClient::~ApiClient() {
    for (QNetworkReply *reply : nam_->findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly)) {
        if (!reply->isRunning()) continue;
        reply->setProperty(kAbortReason, QStringLiteral("client closed"));
        reply->abort();
    }
    // The client may end inside one of its replies' own signals (an abort that finished the
    // task holding its last owner): the manager and its replies go once that call is over.
    nam_.release()->deleteLater();
}

void ApiClient::setToken(const std::optional<QString> &token) {
    ++tokenGeneration_;
    if (token)
        authorization_ = "Bearer " + token->toUtf8();
    else
        authorization_.reset();
}

async::Task<ApiResponse> ApiClient::get(QString path, QueryParams query, RequestOptions options) {
    return send(Method::get, std::move(path), std::move(query), {}, std::move(options));
}

async::Task<ApiResponse> ApiClient::post(QString path, OrderedJson body, RequestOptions options) {
    return send(Method::post, std::move(path), {}, std::move(body), std::move(options));
}

async::Task<ApiResponse> ApiClient::postMultipart(QString path, MultipartForm form, RequestOptions options) {
    return send(Method::post, std::move(path), {}, std::move(form), std::move(options));
}

async::Task<ApiResponse> ApiClient::postEmpty(QString path, RequestOptions options) {
    return send(Method::post, std::move(path), {}, {}, std::move(options));
}

async::Task<ApiResponse> ApiClient::postForm(QString path, QueryParams fields, RequestOptions options) {
    return send(Method::post, std::move(path), {}, FormBody{std::move(fields)}, std::move(options));
}

async::Task<ApiResponse> ApiClient::put(QString path, OrderedJson body, RequestOptions options) {
    return send(Method::put, std::move(path), {}, std::move(body), std::move(options));
}

async::Task<ApiResponse> ApiClient::del(QString path, RequestOptions options) {
    return send(Method::del, std::move(path), {}, {}, std::move(options));
}

async::Task<ApiResponse> ApiClient::del(QString path, OrderedJson body, RequestOptions options) {
    return send(Method::del, std::move(path), {}, std::move(body), std::move(options));
}

// Only the part before the co_await touches the client: it may be gone when the reply ends.
async::Task<ApiResponse> ApiClient::send(Method method, QString path, QueryParams query, Body body,
                                         RequestOptions options) {
    QNetworkReply *reply = start(method, path, query, body, options);
    const auto receiveTimeout = timeouts_.receive;
    const auto received = collectBody(reply);
    co_await reply;
    Answered answered = finish(reply, std::move(*received), receiveTimeout);
    ApiResponse response;
    response.status = answered.status;
    if (options.bytes) {
        response.bytes = std::move(answered.body).joined();
    } else if (answered.body.size <= kDecodeInPlace) {
        response.body = decode(std::move(answered.body).joined());
    } else {
        // Joined, parsed and released off the event loop.
        auto shared = std::make_shared<ReceivedBody>(std::move(answered.body));
        auto decoding = async::enSegundoPlano<Json>([shared] {
            const QByteArray data = std::move(*shared).joined();
            return decode(data);
        });
        response.body = co_await std::move(decoding);
    }
    co_return response;
}

QNetworkReply *ApiClient::start(Method method, const QString &path, const QueryParams &query,
                                const Body &body, const RequestOptions &options) {
    QNetworkRequest request(urlFor(path, query));
    request.setTransferTimeout(int(timeouts_.receive.count()));
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);

    std::vector<std::pair<QByteArray, QByteArray>> headers{{"Accept", "application/json"}};
    if (authorization_ && !options.withoutAuthorization) headers.emplace_back("Authorization", *authorization_);
    if (std::holds_alternative<OrderedJson>(body)) headers.emplace_back("Content-Type", "application/json");
    if (std::holds_alternative<FormBody>(body))
        headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    headers.insert(headers.end(), options.headers.begin(), options.headers.end());
    for (const auto &[name, value] : headers) {
        checkHeader(name, value);
        request.setRawHeader(name, value); // replaces an earlier one of the same name
    }

    QNetworkReply *reply = nullptr;
    if (const auto *form = std::get_if<MultipartForm>(&body)) {
        QHttpMultiPart *multi = form->toHttpMultiPart(nullptr);
        reply = nam_->post(request, multi);
        multi->setParent(reply);
    } else {
        const auto *json = std::get_if<OrderedJson>(&body);
        const auto *fields = std::get_if<FormBody>(&body);
        const QByteArray bytes = json ? json::toBytes(*json) : fields ? encodePairs(fields->fields) : QByteArray();
        switch (method) {
        case Method::get: reply = nam_->get(request); break;
        case Method::del:
            reply = json ? nam_->sendCustomRequest(request, "DELETE", bytes) : nam_->deleteResource(request);
            break;
        case Method::put: reply = nam_->put(request, bytes); break;
        case Method::post: reply = nam_->post(request, bytes); break;
        }
    }
    markSent(reply);
    armConnectTimeout(reply, timeouts_.connect);
    if (options.cancelacion) {
        // A request not sent yet still goes out (every search reaches the service); its
        // connection is closed as soon as it is.
        QObject::connect(reply, &QNetworkReply::requestSent, reply, [reply] {
            if (reply->property(kCancelled).toBool()) reply->abort();
        });
        options.cancelacion->alCancelar([weak = QPointer<QNetworkReply>(reply)] {
            if (!weak || weak->isFinished()) return;
            weak->setProperty(kCancelled, true);
            if (weak->property(kSent).toBool()) weak->abort();
        });
    }
    return reply;
}

QUrl ApiClient::urlFor(const QString &path, const QueryParams &query) const {
    QString base = baseUrl_.toString(QUrl::FullyEncoded | QUrl::RemoveQuery | QUrl::RemoveFragment);
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    QUrl url(base + path);
    if (!query.empty()) url.setQuery(QString::fromLatin1(encodePairs(query)), QUrl::StrictMode);
    return url;
}

QByteArray ApiClient::encodePairs(const QueryParams &pairs) {
    QStringList out;
    for (const auto &[name, value] : pairs) out << encode(name) + QLatin1Char('=') + encode(value.text());
    return out.join(QLatin1Char('&')).toLatin1();
}
