// The start figure of `figuras` and the program's own keychain entries: outside a private
// keyring it must leave a stored sign-in alone. The test is inside one (scripts/with-keyring)
// and stands outside it by naming another bus as the private one.
#include "figuras/llavero_de_figuras.h"
#include "plugins/keychain_store.h"
#include "run_sync.h"

#include <gtest/gtest.h>

namespace llavero_test {

using host::plugins::KeychainStore;

// Puts a user's and a tablet's token in the keychain before each test, so that a test can tell
// whether the figure's code left them, replaced them or removed them. The original mark is kept
// because tests change it in the process environment.
class LlaveroDeFiguras : public ::testing::Test {
protected:
    void SetUp() override {
        marca_ = qgetenv("VELMORA_LLAVERO_PRIVADO");
        ASSERT_FALSE(marca_.isEmpty()) << "runs under scripts/with-keyring";
        test::runSync(store.write(QStringLiteral("auth_token"), QStringLiteral("tok-de-ana")));
        test::runSync(store.write(QStringLiteral("tablet_token"), QStringLiteral("tablet-de-ana")));
    }
    void TearDown() override {
        // The environment belongs to the whole process, so the mark is put back here for the next
        // test, which needs to be inside the private keyring.
        qputenv("VELMORA_LLAVERO_PRIVADO", marca_);
        test::runSync(store.remove(QStringLiteral("auth_token")));
        test::runSync(store.remove(QStringLiteral("tablet_token")));
    }
    std::optional<QString> leer(const char *clave) { return test::runSync(store.read(QString::fromLatin1(clave))); }

    // The tests read and write under this service name, the one where the figure's session is
    // expected to appear.
    KeychainStore store{QStringLiteral("velmora")};
    QByteArray marca_;
};

TEST_F(LlaveroDeFiguras, OutsideAPrivateKeyringTheStoredSignInStaysAndItsProgramsGetNoBus) {
    struct Case {
        const char *name;
        std::optional<QByteArray> marca; // none: unset
    };
    // The second row shows that having a mark is not enough: it must name the bus in use.
    const Case cases[] = {{"no mark", std::nullopt}, {"a mark of another bus", QByteArray("unix:path=/run/user/1000/bus")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.marca)
            qputenv("VELMORA_LLAVERO_PRIVADO", *c.marca);
        else
            qunsetenv("VELMORA_LLAVERO_PRIVADO");
        EXPECT_FALSE(llavero_de_figuras::esPrivado());
        EXPECT_FALSE(llavero_de_figuras::guardarSesion(QStringLiteral("tok-figuras")));
        // It returns nothing, so only the reads below show that it removed nothing.
        llavero_de_figuras::borrarSesion();
        EXPECT_EQ(leer("auth_token"), QStringLiteral("tok-de-ana"));
        EXPECT_EQ(leer("tablet_token"), QStringLiteral("tablet-de-ana"));

        // Built by hand instead of copied from the system, so each variable checked below is known
        // to be present beforehand and its absence afterwards means that it was taken out.
        QProcessEnvironment base;
        base.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/run/user/1000/bus"));
        base.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));
        base.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
        base.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        base.insert(QStringLiteral("HOME"), QStringLiteral("/home/ana"));
        const QProcessEnvironment programas = llavero_de_figuras::entornoDeLosProgramas(base);
        EXPECT_FALSE(programas.contains(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")));
        EXPECT_FALSE(programas.contains(QStringLiteral("DISPLAY")));
        EXPECT_FALSE(programas.contains(QStringLiteral("WAYLAND_DISPLAY")));
        // The platform is replaced, not just removed: xcb goes in and offscreen comes out. HOME
        // shows that unrelated variables pass through unchanged.
        EXPECT_EQ(programas.value(QStringLiteral("QT_QPA_PLATFORM")), QStringLiteral("offscreen"));
        EXPECT_EQ(programas.value(QStringLiteral("HOME")), QStringLiteral("/home/ana"));
    }
}

// Inside the private keyring the figure keeps its session there, and takes it away after.
TEST_F(LlaveroDeFiguras, InsideAPrivateKeyringItStoresItsSessionAndRemovesIt) {
    ASSERT_TRUE(llavero_de_figuras::esPrivado());
    const QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
    // Inside the private keyring the environment comes back whole, so the programs keep the
    // session bus and can reach the stored session.
    EXPECT_EQ(llavero_de_figuras::entornoDeLosProgramas(base), base);
    // SetUp left tokens under both keys, so storing the session has to overwrite auth_token and
    // also clear tablet_token.
    ASSERT_TRUE(llavero_de_figuras::guardarSesion(QStringLiteral("tok-figuras")));
    EXPECT_EQ(leer("auth_token"), QStringLiteral("tok-figuras"));
    EXPECT_EQ(leer("tablet_token"), std::nullopt) << "the start is a user's, not a kiosk's";
    llavero_de_figuras::borrarSesion();
    EXPECT_EQ(leer("auth_token"), std::nullopt);
}

} // namespace llavero_test
