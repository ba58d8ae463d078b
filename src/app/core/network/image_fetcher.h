#pragma once

// Pictures from the service (avatars, logos, article pictures), fetched apart from ApiClient:
// this client never carries the bearer token or cookies, speaks only http and https, follows
// no redirect to a less safe scheme, and refuses answers over 5 MB.
//
//   const QImage logo = co_await image_fetcher::fetch(QUrl(*user.logoUrl));
//
// Decoded pictures are kept in memory for the run, so the same address is fetched once.
// Each fetch uses a network manager of its own; connections are not kept between pictures.

#include "core/async/tasks.h"

#include <QImage>
#include <QUrl>

#include <chrono>

#include <stdexcept>

namespace image_fetcher {

inline constexpr qint64 kMaxBytes = 5 * 1024 * 1024;

// Why a picture could not be had (developer text).
class ImageFetchError : public std::runtime_error {
public:
    explicit ImageFetchError(const QString &why) : std::runtime_error(why.toStdString()) {}
};

// The picture at `url`. Fails with ImageFetchError for another scheme, no host, an error
// status, no answer (15 s without progress), more than kMaxBytes or bytes that are no image.
async::Task<QImage> fetch(QUrl url);

// How long a fetch may take: to connect (0: only the receive limit counts) and without
// progress once connected.
struct Limites {
    std::chrono::milliseconds conectar{0};
    std::chrono::milliseconds recibir{15000};
};

// The bytes at `url` as they come, neither decoded nor kept (each call fetches again). Fails
// with ImageFetchError as fetch does, except that bytes that are no image pass.
async::Task<QByteArray> fetchBytes(QUrl url, Limites limites);

// Forgets the pictures kept so far.
void clearCache();

} // namespace image_fetcher
