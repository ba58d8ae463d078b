/*
 * Checks which initials the avatar derives from a name, what it paints without an address, and how
 * it goes from a lavender circle to the downloaded photo, or stays lavender when the download
 * fails. The photo tests get their pictures from the fixture's service and judge the result by
 * sampling painted pixels. The image cache is emptied before each fixture test, so a picture
 * fetched earlier can't replace a request that is expected.
 */
#include "screens/home/user_avatar.h"

#include "core/network/image_fetcher.h"
#include "core/theme/palette.h"
#include "providers/auth_providers.h"
#include "app_fixture.h"
#include "compuerta_por_turnos.h"

#include <QBuffer>

namespace {

std::string png(const QColor &color, int size = 8) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

QColor centre(QWidget &w) { return w.grab().toImage().pixelColor(w.width() / 2, w.height() / 2); }
// Three pixels below the edge is inside the circle but above the letters, so the sample is pure
// background.
QColor nearTop(QWidget &w) { return w.grab().toImage().pixelColor(w.width() / 2, 3); }

class Avatar : public test::AppFixture {
protected:
    void SetUp() override {
        test::AppFixture::SetUp();
        image_fetcher::clearCache();
    }
};

} // namespace

TEST(UserAvatarInitials, FirstAndLastWordUpperCase) {
    struct Case {
        const char *name;
        const char *initials;
    };
    // Runs of blanks separate words and only the first and last count: "ana maría del carmen"
    // gives A and C. One word gives one letter, none gives "?".
    const std::vector<Case> cases{
        {"  ana   maría  del   carmen  ", "AC"},
        {"bruno", "B"},
        {"", "?"},
        {"   \t ", "?"},
        {"Ana Gómez", "AG"},
        {"ana maría gómez", "AG"},
        {"élida ñandú", "ÉÑ"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UserAvatar::iniciales(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials)) << c.name;
}

TEST_F(Avatar, InitialsOnBrandIndigoWithoutAnAddress) {
    // A missing address and an empty one are treated alike.
    for (const std::optional<QString> &url : {std::optional<QString>(), std::optional<QString>(QString())}) {
        UserAvatar avatar(QStringLiteral("Ana Gómez"), url, 20);
        EXPECT_EQ(avatar.size(), QSize(40, 40));
        EXPECT_FALSE(avatar.showsPhoto());
        EXPECT_EQ(nearTop(avatar), palette::primary);
    }
}

TEST_F(Avatar, PhotoFromTheAddressWithoutTheTokenOnLavenderUntilItLoads) {
    test::CompuertaPorTurnos foto;
    // Held back so that the loading colour can be sampled first.
    service.on("GET", "/fotos/ana.png", foto.retener(test::Answer::text(200, png(QColor("#E0505F")), "image/png")));
    container().read(auth_providers::apiClientProvider)->setToken(QStringLiteral("secreto"));

    UserAvatar avatar(QStringLiteral("Ana"), service.baseUrl() + "/fotos/ana.png", 20);
    EXPECT_TRUE(avatar.showsPhoto());
    EXPECT_EQ(centre(avatar), palette::lavender) << "while it loads";
    foto.abrir();
    ASSERT_TRUE(test::waitUntil([&] { return avatar.photoLoaded(); }));
    EXPECT_EQ(centre(avatar), QColor("#E0505F"));
    EXPECT_FALSE(service.last().hasHeader("authorization"));
}

TEST_F(Avatar, AFailedPhotoLeavesTheLavenderCircle) {
    service.on("GET", "/fotos/rota.png", test::Answer::text(404, "no"));
    UserAvatar avatar(QStringLiteral("Ana"), service.baseUrl() + "/fotos/rota.png", 18);
    ASSERT_TRUE(service.waitForRequests(1));
    // Waits the full 300 ms on purpose; the request is known to have gone out.
    EXPECT_FALSE(test::waitUntil([&] { return avatar.photoLoaded(); }, std::chrono::milliseconds(300)));
    EXPECT_EQ(centre(avatar), palette::lavender);
}
