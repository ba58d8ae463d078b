/*
 * Downloads pictures over http or https, either decoded and cached by fetch() or as raw bytes by
 * fetchBytes(). Both check the address, open a manager of their own, cap the size, wait for the
 * reply and pass it to bytesOf(), which turns failures into ImageFetchError. A cap that aborts a
 * reply leaves its reason as a property on it, and bytesOf() reads that afterwards. The cache is
 * one shared QCache without locking, so fetch() and clearCache() belong on a single thread.
 */
#include "core/network/image_fetcher.h"

#include <QBuffer>
#include <QCache>
#include <QCoroNetworkReply>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace image_fetcher {

// A manager of its own for each picture: nothing (connections, credentials) carries over,
// and it goes once the picture is in. Released later: the caller resumes inside its signal.
// (Outside the anonymous namespace: the fetch's coroutine frame holds it.)
struct OwnManager {
    QNetworkAccessManager *nam = new QNetworkAccessManager;
    // Redirects may go from http to https but not from https down to http.
    OwnManager() { nam->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy); }
    ~OwnManager() { nam->deleteLater(); }
    OwnManager(const OwnManager &) = delete;
    OwnManager &operator=(const OwnManager &) = delete;
};

namespace {

constexpr int kReceiveTimeoutMs = 15000;
// Names of the reply properties that tell bytesOf() why a reply was aborted.
constexpr char kTooLarge[] = "velmoraTooLarge";
constexpr char kConnectTimeout[] = "velmoraConnectTimeout";

// Pictures kept for the run, weighed in KiB (at most 32 MiB of pixels).
QCache<QString, QImage> &cache() {
    static QCache<QString, QImage> images(32 * 1024);
    return images;
}

bool isWebAddress(const QUrl &url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

// Aborts the reply as soon as it announces or delivers more than the limit.
void capSize(QNetworkReply *reply) {
    const auto tooLarge = [reply] {
        // Set before abort(), which makes the reply finish: whoever resumes then must already find
        // the reason.
        reply->setProperty(kTooLarge, true);
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, tooLarge] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // The header may be missing, as in a chunked answer; then only the count of received bytes
        // below enforces the limit. Exactly kMaxBytes is still accepted.
        if (length.isValid() && length.toLongLong() > kMaxBytes) tooLarge();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [tooLarge](qint64 received, qint64) {
        if (received > kMaxBytes) tooLarge();
    });
}

QImage decode(const QByteArray &bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Applies the orientation stored in the picture's metadata, so a photo taken sideways comes
    // out upright.
    reader.setAutoTransform(true);
    // Gives a null image when the bytes cannot be decoded; finish() turns that into an error.
    return reader.read();
}

// Aborts the reply when it has not connected within `limite`.
void capConnect(QNetworkReply *reply, std::chrono::milliseconds limite) {
    // A limit of zero or less means no connect limit.
    if (limite.count() <= 0) return;
    // The reply owns the timer, so it cannot fire after the reply is gone.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply] {
        reply->setProperty(kConnectTimeout, true);
        reply->abort();
    });
    // Either signal shows that the connection was made, so whichever comes first ends the wait;
    // from then on only the transfer time-out applies.
    QObject::connect(reply, &QNetworkReply::requestSent, timer, &QTimer::stop);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, timer, &QTimer::stop);
    timer->start(limite);
}

QByteArray bytesOf(QNetworkReply *reply) {
    // Scheduled first so that the throws below release the reply too. Deletion waits for the event
    // loop, so reading it here is still valid.
    reply->deleteLater();
    // Both marks are looked at before error(): an aborted reply also reports a cancelled
    // operation, and that text would hide the real cause.
    if (reply->property(kTooLarge).toBool())
        throw ImageFetchError(QStringLiteral("la imagen supera los %1 bytes").arg(kMaxBytes));
    if (reply->property(kConnectTimeout).toBool()) throw ImageFetchError(QStringLiteral("sin conexión a tiempo"));
    if (reply->error() != QNetworkReply::NoError) throw ImageFetchError(reply->errorString());
    const QByteArray bytes = reply->readAll();
    if (bytes.size() > kMaxBytes) throw ImageFetchError(QStringLiteral("la imagen supera los %1 bytes").arg(kMaxBytes));
    return bytes;
}

QNetworkRequest requestFor(const QUrl &url, const Limites &limites) {
    QNetworkRequest request(url);
    // Counts inactivity, not total time: a slow download goes on as long as data keeps arriving.
    request.setTransferTimeout(int(limites.recibir.count()));
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    return request;
}

// Outside the coroutines: GCC 12 cannot build braced lists inside them.
Limites limitesDeImagen() {
    // Only the receive limit is set, as fetch() does not use capConnect().
    Limites l;
    l.recibir = std::chrono::milliseconds(kReceiveTimeoutMs);
    return l;
}

QImage finish(QNetworkReply *reply) {
    QImage image = decode(bytesOf(reply));
    if (image.isNull()) throw ImageFetchError(QStringLiteral("la respuesta no es una imagen"));
    return image;
}

} // namespace

async::Task<QImage> fetch(QUrl url) {
    if (!isWebAddress(url)) throw ImageFetchError(QStringLiteral("dirección no admitida: ") + url.scheme());
    const QString key = url.toString(QUrl::FullyEncoded);
    // Returns a copy that shares its pixels with the cached one, so it stays valid after the entry
    // is evicted.
    if (const QImage *kept = cache().object(key)) co_return QImage(*kept);

    OwnManager manager;
    QNetworkReply *reply = manager.nam->get(requestFor(url, limitesDeImagen()));
    capSize(reply);
    // Resumes on failure and abort as well; finish() tells the cases apart.
    co_await reply;
    QImage image = finish(reply);
    // The cost is in KiB: 1000 x 1000 pixels of 4 bytes weigh 3906, so eight such pictures fit in
    // 32768. The minimum of 1 keeps tiny pictures from counting as free. QCache owns the new
    // object and may delete it at once if it exceeds the whole capacity, hence the separate
    // `image` returned below.
    cache().insert(key, new QImage(image), int(qMax<qsizetype>(1, image.sizeInBytes() / 1024)));
    co_return image;
}

// Neither reads nor fills the cache and does not check that the bytes are a picture.
async::Task<QByteArray> fetchBytes(QUrl url, Limites limites) {
    if (!isWebAddress(url)) throw ImageFetchError(QStringLiteral("dirección no admitida: ") + url.scheme());
    OwnManager manager;
    QNetworkReply *reply = manager.nam->get(requestFor(url, limites));
    capSize(reply);
    capConnect(reply, limites.conectar);
    co_await reply;
    co_return bytesOf(reply);
}

// Images already handed out are copies and stay usable.
void clearCache() { cache().clear(); }

} // namespace image_fetcher
