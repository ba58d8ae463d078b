/*
 * Exercises the image download against a local stub service, checking both the decoded result and
 * how many requests reached the service. The fetcher keeps images between calls, so the fixture
 * empties that cache before each test. Failures of different kinds, from a refused address to
 * undecodable bytes, must surface as one exception type.
 */
#include "core/network/image_fetcher.h"

#include "app_fixture.h"

#include <QBuffer>

using image_fetcher::ImageFetchError;

namespace {

// Encodes a real image in memory, so a successful fetch can be recognised by its decoded size.
std::string png(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

class ImageFetcher : public test::AppFixture {
protected:
    void SetUp() override {
        test::AppFixture::SetUp();
        // An image kept from an earlier test could otherwise be returned without a request and
        // upset the request counts.
        image_fetcher::clearCache();
    }
    QUrl url(const std::string &path) const { return QUrl(service.baseUrl() + QString::fromStdString(path)); }
};

} // namespace

TEST_F(ImageFetcher, FetchesOncePerAddressWithoutCredentials) {
    service.on("GET", "/logo.png", test::Answer::text(200, png(30, 20), "image/png"));
    const QImage image = test::runSync(image_fetcher::fetch(url("/logo.png")));
    EXPECT_EQ(image.size(), QSize(30, 20));
    // ASSERT rather than EXPECT, as reading the last request makes sense only if one arrived.
    ASSERT_EQ(service.requests().size(), 1u);
    const auto r = service.last();
    EXPECT_FALSE(r.hasHeader("authorization"));
    EXPECT_FALSE(r.hasHeader("cookie"));

    EXPECT_EQ(test::runSync(image_fetcher::fetch(url("/logo.png"))).size(), QSize(30, 20));
    EXPECT_EQ(service.requests().size(), 1u) << "kept for the run";
}

TEST_F(ImageFetcher, RefusesOtherSchemesWithoutAsking) {
    // Only the scheme is wrong in some of these; the fifth is http but has no host, and the
    // relative and empty ones have no scheme.
    for (const char *address : {"file:///etc/passwd", "ftp://example.com/a.png", "data:image/png;base64,AAAA",
                                "/relativa.png", "http:///sin-host.png", ""}) {
        EXPECT_THROW(test::runSync(image_fetcher::fetch(QUrl(QString::fromLatin1(address)))), ImageFetchError)
            << address;
    }
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(ImageFetcher, FailsOnErrorsOversizeAndBytesThatAreNoImage) {
    service.on("GET", "/falta.png", test::Answer::text(404, "no"));
    service.on("GET", "/texto.png", test::Answer::text(200, "<html>hola</html>", "text/html"));
    service.on("GET", "/enorme.png", test::Answer::text(200, std::string(image_fetcher::kMaxBytes + 1, 'x'), "image/png"));
    // Zero bytes pad a valid 4x4 PNG to exactly kMaxBytes. The decoder stops at the PNG's end
    // marker, so the padding does not spoil the image and only the size limit is tested.
    service.on("GET", "/justa.png", test::Answer::text(200, png(4, 4) + std::string(image_fetcher::kMaxBytes - png(4, 4).size(), '\0'), "image/png"));
    service.on("GET", "/cortada.png", test::Answer::dropped());
    for (const char *path : {"/falta.png", "/texto.png", "/enorme.png", "/cortada.png"})
        EXPECT_THROW(test::runSync(image_fetcher::fetch(url(path))), ImageFetchError) << path;
    EXPECT_EQ(test::runSync(image_fetcher::fetch(url("/justa.png"))).size(), QSize(4, 4)) << "exactly 5 MB is accepted";
}
