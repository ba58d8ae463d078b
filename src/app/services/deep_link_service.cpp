/*
 * Runs a small HTTP listener on the loopback address and turns a browser redirect into a call of
 * one of the static slots. Each accepted socket gets a Connection, which gathers the request head,
 * lets decide choose a page and a callback, writes the page, and runs the callback once the page
 * has left the write buffer. The server and the sign-in window live in one shared Listener.
 * initialize must have bound the port and expectSignIn must have opened the window before a
 * redirect can reach a slot.
 */
#include "services/deep_link_service.h"

#include "core/async/timers.h"
#include "core/json/json.h"

#include <QDebug>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include <memory>

// The slots may be unset. The callbacks test and read them when the outcome is delivered, not when
// the request is parsed, so the slot in place at that moment is the one called.
DeepLinkService::TokenSlot DeepLinkService::onToken;
DeepLinkService::TenantSelectionSlot DeepLinkService::onTenantSelection;
DeepLinkService::ErrorSlot DeepLinkService::onError;

// The listener of the run. (Named: coroutine frames hold it.)
namespace deep_link_detail {
struct Listener {
    std::unique_ptr<QTcpServer> server;
    // Empty when no sign-in is awaited: before expectSignIn, after an outcome was accepted, and
    // after shutdown.
    std::optional<QDateTime> pendingUntil;
};
} // namespace deep_link_detail

namespace {

using deep_link_detail::Listener;

// 16384 bytes, compared with what has been gathered while the blank line that ends the head is
// still to come.
constexpr qsizetype kMaxRequestHead = 16 * 1024;
constexpr auto kPendingWindow = std::chrono::minutes(10);
// Counted from the creation of the Connection; arriving data does not extend it.
constexpr auto kClientTimeout = std::chrono::seconds(10);

Listener &listener() {
    static Listener l;
    return l;
}

// The end of the window is included: with expectSignIn at 10:00:00, a request at 10:10:00 is still
// accepted and one at 10:10:01 is not.
bool signInPending() {
    auto &l = listener();
    return l.pendingUntil && async::now() <= *l.pendingUntil;
}

// An empty optional compares unequal to each of these codes, so "no code" falls through to the
// generic message just as an unknown code does.
QString mensaje(const std::optional<QString> &code) {
    if (code == QStringLiteral("not_authorized"))
        return QStringLiteral("No encontramos un gimnasio con esa cuenta de Google. Registrá tu gimnasio primero.");
    if (code == QStringLiteral("auth_failed")) return QStringLiteral("Google no pudo confirmar tu cuenta. Probá de nuevo.");
    if (code == QStringLiteral("invalid_state")) return QStringLiteral("El ingreso con Google venció. Probá de nuevo.");
    return QStringLiteral("Ocurrió un error inesperado. Probá de nuevo.");
}

// The answer page: "Listo" on success, otherwise the message of the code. Its texts come
// only from the fixed message table, never from the request.
QString buildHtml(const std::optional<QString> &errorCode, bool success) {
    QString html = QStringLiteral(
        "<!DOCTYPE html><html lang=\"es\"><head><meta charset=\"utf-8\"><title>Velmora</title></head>"
        "<body style=\"background:#141A33;color:#fff;font-family:sans-serif;display:flex;\n"
        "align-items:center;justify-content:center;height:100vh;flex-direction:column;gap:12px;text-align:center;\">");
    if (success) {
        html += QStringLiteral("<h2>Listo</h2><p>Podés cerrar esta ventana y volver a la app.</p>");
    } else {
        html += QStringLiteral("<h2>No se pudo ingresar</h2><p>") + mensaje(errorCode) + QStringLiteral("</p>");
    }
    html += QStringLiteral("</body></html>");
    return html;
}

// Keeps a missing key apart from an empty one: "?error=" gives an empty string, a query without
// the key gives none. QUrlQuery does not read "+" as a space, so Base64 text keeps its plus signs.
std::optional<QString> param(const QUrlQuery &q, const QString &key) {
    if (!q.hasQueryItem(key)) return std::nullopt;
    return q.queryItemValue(key, QUrl::FullyDecoded);
}

// The businesses of a redirect: Base64 of a UTF-8 JSON list of business objects.
std::optional<QList<TenantOption>> decodeTenants(const QString &encoded) {
    const auto decoded = QByteArray::fromBase64Encoding(encoded.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Empty text counts as valid Base64, so it needs its own test.
    if (!decoded || encoded.isEmpty()) return std::nullopt;
    try {
        const QString text = QString::fromUtf8(*decoded);
        // fromUtf8 puts U+FFFD in place of malformed bytes instead of failing, so encoding the
        // text again shows the damage: a lone byte FF would come back as EF BF BD.
        if (text.toUtf8() != *decoded) return std::nullopt; // not UTF-8
        const Json list = json::parse(*decoded);
        if (!list.is_array()) return std::nullopt;
        QList<TenantOption> out;
        // An exception from a single item ends in the catch below, so the list is taken whole or
        // not at all.
        for (const auto &item : list) out.append(TenantOption::fromJson(item));
        return out;
    } catch (...) {
        return std::nullopt;
    }
}

// What one request hands on once the browser has its page.
struct Outcome {
    std::function<void()> deliver; // empty: nothing
    QString page;
};

// Calls no slot itself; it returns the page and a callback that owns copies of its values, since
// the query is gone by the time the callback runs. A complete business selection wins over a
// token, and a token wins over an error.
Outcome decide(const QUrlQuery &q) {
    auto token = param(q, QStringLiteral("token"));
    // "?token=" counts as no token, so an empty one never reaches onToken.
    if (token && token->isEmpty()) token.reset();
    const auto error = param(q, QStringLiteral("error"));
    const bool requiresSelection = param(q, QStringLiteral("requires_tenant_selection")) == QStringLiteral("1");
    const auto ticket = param(q, QStringLiteral("ticket"));
    const auto tenants = param(q, QStringLiteral("tenants"));
    const bool success = token.has_value() || requiresSelection;

    if (!signInPending()) return {{}, buildHtml(std::nullopt, false)};

    if (requiresSelection && ticket && tenants) {
        const auto list = decodeTenants(*tenants);
        // An unreadable list is reported as an error outcome with the generic message, and so it
        // also uses up the pending sign-in.
        if (!list) {
            const QString message = DeepLinkService::mensajeDeError(std::nullopt);
            return {[message] {
                        if (DeepLinkService::onError) DeepLinkService::onError(message);
                    },
                    buildHtml(std::nullopt, false)};
        }
        return {[t = *ticket, l = *list] {
                    if (DeepLinkService::onTenantSelection) DeepLinkService::onTenantSelection(t, l);
                },
                buildHtml(error, true)};
    }
    if (token) {
        return {[t = *token] {
                    if (DeepLinkService::onToken) DeepLinkService::onToken(t);
                },
                buildHtml(error, true)};
    }
    if (error) {
        const QString message = DeepLinkService::mensajeDeError(error);
        return {[message] {
                    if (DeepLinkService::onError) DeepLinkService::onError(message);
                },
                buildHtml(error, success)};
    }
    return {{}, buildHtml(error, success)};
}

// One browser connection: reads the request head, answers, then hands the outcome on.
class Connection : public QObject {
public:
    explicit Connection(QTcpSocket *socket) : socket_(socket) {
        // Takes the socket over from the server, so that deleting this object on disconnection
        // deletes the socket too.
        socket_->setParent(this);
        connect(socket_, &QTcpSocket::readyRead, this, &Connection::read);
        connect(socket_, &QTcpSocket::disconnected, this, &QObject::deleteLater);
        // The QPointer turns null if the connection is deleted before the timer fires. Aborting an
        // open socket emits disconnected, which leads to the same deleteLater as a normal close.
        timeout_ = async::singleShot(kClientTimeout, [self = QPointer<Connection>(this)] {
            if (self) self->socket_->abort();
        });
    }

private:
    void read() {
        if (answered_) return;
        // The head may arrive in several pieces, so they are joined before the search for the
        // blank line.
        head_ += socket_->readAll();
        const qsizetype end = head_.indexOf("\r\n\r\n");
        if (end < 0) {
            if (head_.size() > kMaxRequestHead) socket_->abort();
            return;
        }
        answered_ = true;
        // For "GET /?token=abc HTTP/1.1" the second part is "/?token=abc" and the query becomes
        // "token=abc". Neither the method nor the path is looked at.
        const QList<QByteArray> requestLine = head_.left(head_.indexOf("\r\n")).split(' ');
        const QByteArray target = requestLine.size() >= 2 ? requestLine[1] : QByteArray("/");
        const qsizetype q = target.indexOf('?');
        const QUrlQuery query(q < 0 ? QString() : QString::fromLatin1(target.mid(q + 1)));
        outcome_ = decide(query);
        // Closed before the page is written, so a second connection cannot deliver another outcome
        // meanwhile. A request without a callback, such as one for an icon, leaves the window open
        // for the real redirect.
        if (outcome_.deliver) listener().pendingUntil.reset(); // one outcome per sign-in

        const QByteArray body = outcome_.page.toUtf8();
        socket_->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                       QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // bytesWritten may fire several times for one page, and the direct call below covers a
        // buffer that is already empty; done_ keeps the delivery to one.
        connect(socket_, &QTcpSocket::bytesWritten, this, &Connection::maybeDone);
        maybeDone();
    }

    void maybeDone() {
        if (done_ || socket_->bytesToWrite() > 0) return;
        done_ = true;
        socket_->disconnectFromHost();
        auto deliver = std::move(outcome_.deliver);
        if (!deliver) return;
        // Qt does not support exceptions leaving a slot, so a failing callback is logged here
        // instead.
        try {
            deliver();
        } catch (...) {
            qWarning().noquote() << "Browser sign-in outcome failed:" << async::describe(std::current_exception());
        }
    }

    QTcpSocket *socket_;
    QByteArray head_;
    Outcome outcome_;
    bool answered_ = false;
    bool done_ = false;
    std::unique_ptr<async::TimerHandle> timeout_;
};

} // namespace

async::Task<void> DeepLinkService::initialize(quint16 port) {
    auto &l = listener();
    // Once bound, further calls do nothing, even with another port. After a failed bind l.server
    // is still empty, so a later call tries again.
    if (l.server) co_return;
    auto server = std::make_unique<QTcpServer>();
    if (!server->listen(QHostAddress::LocalHost, port)) {
        qWarning().noquote() << "Browser sign-in listener not started:" << server->errorString();
        co_return;
    }
    // One signal may stand for several waiting sockets, hence the loop. The server is also the
    // context object, so the captured pointer is not used after the server is gone. Each
    // Connection deletes itself.
    QObject::connect(server.get(), &QTcpServer::newConnection, server.get(), [s = server.get()] {
        while (QTcpSocket *socket = s->nextPendingConnection()) new Connection(socket);
    });
    l.server = std::move(server);
}

bool DeepLinkService::isListening() { return listener().server && listener().server->isListening(); }

// Calling it again replaces the deadline, so the ten minutes start anew.
void DeepLinkService::expectSignIn() { listener().pendingUntil = async::now().addSecs(
    std::chrono::duration_cast<std::chrono::seconds>(kPendingWindow).count()); }

QString DeepLinkService::mensajeDeError(const std::optional<QString> &code) { return mensaje(code); }

void DeepLinkService::shutdown() {
    listener().server.reset();
    listener().pendingUntil.reset();
}
