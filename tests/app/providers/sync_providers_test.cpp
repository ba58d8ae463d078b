// The provider of the local database: one file per business, following the session.
#include "intencion_de_prueba.h"
#include "app_fixture.h"

#include "controllers/auth_controller.h"
#include "core/offline/database_location.h"
#include "core/offline/sync_service.h"
#include "models/user_model.h"
#include "providers/auth_providers.h"
#include "providers/caja_providers.h"
#include "providers/sync_providers.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

using test::Answer;
using OJson = nlohmann::ordered_json;

namespace sync_providers_test {

// The tenant is passed as raw JSON so that a test can leave out its id or give it any type.
OJson usuario(const std::string &id, const OJson &tenant) {
    return {{"id", id}, {"name", "Ana"}, {"email", "ana@example.com"}, {"tenant", tenant}};
}

// The session is driven through the real controller and a scripted service. The helpers read the
// providers anew on each call, because the database changes with the session and the whole
// container may be replaced within a test.
class NegocioDatabase : public test::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The device id is in place before the auth controller is first read at the end of this
        // method.
        fakes.secureStore->values.insert(QStringLiteral("device_id"), QStringLiteral("dev-1"));
        service.on("POST", "/logout", Answer::empty());
        service.on("GET", "/sync/pull", Answer::json({{"server_time", "T-nuevo"}}));
        // Waits until the starting session is settled, so that a login made by the test does not
        // overlap with it.
        test::runSync(container().read(auth_controller::authControllerProvider.future()));
    }

    std::shared_ptr<AuthController> auth() {
        return container().read(auth_controller::authControllerProvider.notifier());
    }
    // The e-mail and password are the same each time; the scripted answer alone decides which user
    // and business sign in. A failed ASSERT here leaves only this helper, and the calling test
    // goes on.
    void entrarComo(const std::string &token, const OJson &user) {
        service.on("POST", "/login", Answer::json({{"token", token}, {"user", user}}));
        test::runSync(auth()->login("ana@example.com", "secreta"));
        ASSERT_TRUE(container().read(auth_controller::authControllerProvider).value().has_value());
    }
    void salir() { test::runSync(auth()->logout()); }
    void sincronizar() { test::runSync(container().read(sync_providers::syncServiceProvider)->sincronizar()); }
    // Reads the provider on each call. A pointer kept across a sign-out still refers to the
    // earlier database, which is closed by then.
    std::shared_ptr<AppDatabase> db() { return container().read(sync_providers::appDatabaseProvider); }

    static QString dataDir() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }
    // Paths are relative to the data directory and sorted, since QDirIterator promises no order,
    // so two results can be compared directly. The exact name filter leaves out any side files
    // SQLite may put next to the database.
    static QStringList archivos() {
        QStringList out;
        QDirIterator it(dataDir(), {QStringLiteral("tornelo.sqlite")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) out << QDir(dataDir()).relativeFilePath(it.next());
        out.sort();
        return out;
    }
};

// With a tenant id, only that id counts: the second user shares "t-1" but has another id and
// business name and gets the same key, while changing only the tenant id gives another key.
TEST(DatabaseLocation, OneStableDirectoryNamePerBusiness) {
    UserModel a;
    a.id = "u1";
    a.tenantId = "t-1";
    a.nombreComercio = "Gimnasio Central";
    UserModel otroUsuarioMismoNegocio = a;
    otroUsuarioMismoNegocio.id = "u2";
    otroUsuarioMismoNegocio.nombreComercio = "Otro nombre";
    UserModel otroNegocio = a;
    otroNegocio.tenantId = "t-2";
    const QString clave = database_location::claveDeNegocio(a);
    EXPECT_EQ(clave, database_location::claveDeNegocio(otroUsuarioMismoNegocio));
    EXPECT_NE(clave, database_location::claveDeNegocio(otroNegocio));
    // The key is 64 lowercase hex digits whatever went in, so it can serve as a directory name as
    // it is.
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{64}$").match(clave).hasMatch()) << clave.toStdString();

    // Without a tenant id: the business chosen at sign-in, else the user alone; never the
    // business name, so a rename keeps the directory.
    UserModel sinTenant;
    // Path characters in the id and in the name check that neither reaches the key, which must
    // still be 64 hex digits.
    sinTenant.id = "../u1";
    sinTenant.nombreComercio = "Gimnasio/../Central";
    UserModel otroNombre = sinTenant;
    otroNombre.nombreComercio = "Gimnasio Norte";
    // A tenant id with the same text as a user id must not give the same key, or a business and a
    // lone user would share one directory.
    UserModel tenantConEsosTextos = sinTenant;
    tenantConEsosTextos.tenantId = sinTenant.id;
    const QString claveSinTenant = database_location::claveDeNegocio(sinTenant);
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{64}$").match(claveSinTenant).hasMatch());
    EXPECT_EQ(claveSinTenant, database_location::claveDeNegocio(otroNombre));
    EXPECT_NE(claveSinTenant, database_location::claveDeNegocio(tenantConEsosTextos));
    // The order of choice is the answer's tenant id, then the business chosen at sign-in, then the
    // user id. With "t-1" chosen the key equals that of tenant "t-1"; once the answer says "t-2",
    // the choice no longer counts.
    UserModel elegido = otroNombre;
    elegido.tenantElegido = "t-1";
    EXPECT_EQ(database_location::claveDeNegocio(elegido), clave) << "the chosen business is the answer's tenant";
    elegido.tenantId = "t-2";
    EXPECT_EQ(database_location::claveDeNegocio(elegido), database_location::claveDeNegocio(otroNegocio))
        << "the answer's tenant id comes first";

    // Where such files were kept before: the user and the business name together.
    EXPECT_EQ(database_location::claveAnterior(a), std::nullopt);
    ASSERT_TRUE(database_location::claveAnterior(sinTenant).has_value());
    // The earlier key changes with the business name: one user id under two names gives two keys.
    // It also differs from the stable key, which is why files have to be moved.
    EXPECT_NE(*database_location::claveAnterior(sinTenant), *database_location::claveAnterior(otroNombre));
    EXPECT_NE(*database_location::claveAnterior(sinTenant), claveSinTenant);

    // The tenant id comes from the user answer, as text or as a number; another kind is none.
    const struct {
        // The number 42 becomes the text "42"; null and an array leave the tenant id unset instead
        // of making the whole user unreadable.
        OJson id;
        std::optional<QString> esperado;
    } casos[] = {{"t-9", "t-9"}, {42, "42"}, {nullptr, std::nullopt}, {OJson::array(), std::nullopt}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.id.dump());
        EXPECT_EQ(UserModel::fromJson(usuario("u1", {{"id", c.id}, {"nombre_comercio", "G"}})).tenantId, c.esperado);
    }
}

// Business A's queue is replayed only under A's session, and B's first pull does not ask since
// A's last one.
TEST_F(NegocioDatabase, EachBusinessHasItsOwnFileQueueAndLastPull) {
    EXPECT_THROW(test::runSync(db()->select(db()->syncMeta).get()), app_database::SinSesionError);
    // The refused query must not have created a database file either.
    EXPECT_TRUE(archivos().isEmpty());

    entrarComo("tok-A", usuario("u1", {{"id", "t-A"}, {"nombre_comercio", "Gimnasio A"}}));
    // "T-A" is stored as the time of A's last pull; it must come back as "since" when A signs in
    // again, and not in B's pull.
    service.on("GET", "/sync/pull", Answer::json({{"server_time", "T-A"}}));
    sincronizar();
    // The dropped connection makes the opening succeed locally and stay pending, which puts one
    // operation in A's queue.
    service.on("POST", "/caja/abrir", Answer::dropped());
    const CajaModel abierta = test::runSync(container().read(caja_providers::cajaRepositoryProvider)->abrir(test::intencion(), 1000));
    ASSERT_TRUE(abierta.pendienteSync);
    salir();
    EXPECT_THROW(test::runSync(db()->select(db()->operacionesPendientes).get()), app_database::SinSesionError);

    // B, with the same user: its own file, nothing of A's is sent, its first pull has no "since".
    entrarComo("tok-B", usuario("u1", {{"id", "t-B"}, {"nombre_comercio", "Gimnasio B"}}));
    // Requests of A's session and of the login are forgotten, so the counts below belong to B's
    // session.
    service.clearRequests();
    // B must not use this answer. It is there for the replay when A is back, and its 201 lets the
    // operation leave the queue.
    service.on("POST", "/caja/abrir", Answer::json(201, {{"id", abierta.id.toStdString()}}));
    service.on("GET", "/sync/pull", Answer::json({{"server_time", "T-B"}}));
    sincronizar();
    EXPECT_TRUE(service.requests("POST", "/caja/abrir").empty());
    ASSERT_EQ(service.requests("GET", "/sync/pull").size(), 1u);
    EXPECT_EQ(service.last().query, "");
    EXPECT_EQ(service.last().header("Authorization"), "Bearer tok-B");
    EXPECT_TRUE(test::runSync(db()->select(db()->operacionesPendientes).get()).empty());
    // The user id is "u1" in both sessions, so the second file comes from the tenant id alone.
    EXPECT_EQ(archivos().size(), 2u) << archivos().join(", ").toStdString();
    salir();

    // Back in A: its operation goes out under A's token, and its pull asks since A's last one.
    entrarComo("tok-A2", usuario("u1", {{"id", "t-A"}, {"nombre_comercio", "Gimnasio A (nuevo nombre)"}}));
    service.clearRequests();
    sincronizar();
    const auto enviadas = service.requests("POST", "/caja/abrir");
    ASSERT_EQ(enviadas.size(), 1u);
    // The operation was queued under "tok-A" and goes out under "tok-A2": the token is that of the
    // session that sends it, not of the one that queued it.
    EXPECT_EQ(enviadas[0].header("Authorization"), "Bearer tok-A2");
    // The id given offline is sent unchanged, so the service records the opening under the id this
    // computer already uses.
    EXPECT_EQ(enviadas[0].json()["id"], abierta.id.toStdString());
    EXPECT_EQ(service.requests("GET", "/sync/pull").at(0).query, "since=T-A");
    EXPECT_TRUE(test::runSync(db()->select(db()->operacionesPendientes).get()).empty());
    // The business came back under a new name and still found its file; a third one would mean
    // that the name took part in the key.
    EXPECT_EQ(archivos().size(), 2u);
}

TEST_F(NegocioDatabase, FilesLiveInPrivateDirectoriesUnderTheDataDirectoryAndCloseWithTheSession) {
    entrarComo("tok-A", usuario("u1", {{"id", "t-A"}, {"nombre_comercio", "Gimnasio A"}}));
    // Kept past the sign-out on purpose, to see that this very object gets closed.
    const auto deA = db();
    EXPECT_EQ(container().read(sync_providers::appDatabaseProvider), deA);
    // The write serves two checks: the database file is on disk from here on, and the row must be
    // found again after the next sign-in.
    test::runSync(deA->into(deA->syncMeta).insert(SyncMetaCompanion::insert({.clave = "k", .valor = "v"})));
    const QStringList deAhora = archivos();
    ASSERT_EQ(deAhora.size(), 1u);
    EXPECT_TRUE(deAhora[0].startsWith("negocios/")) << deAhora[0].toStdString();
    // The permissions checked are those of the directory holding the file, not of the file itself.
    const QFileInfo dir(QFileInfo(QDir(dataDir()).filePath(deAhora[0])).absolutePath());
    // Neither the group nor others may list or enter the directory, so the files inside are out of
    // their reach whatever modes SQLite gives them.
    EXPECT_EQ(dir.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther), 0);

    // A business change closes A's file; the same business again opens the same file.
    salir();
    EXPECT_TRUE(deA->isClosed());
    entrarComo("tok-A2", usuario("u1", {{"id", "t-A"}, {"nombre_comercio", "Gimnasio A"}}));
    // The single row is the one written before the sign-out, so the same file was opened and not a
    // fresh one.
    EXPECT_EQ(test::runSync(db()->select(db()->syncMeta).get()).size(), 1u);
    const auto deNuevo = db();
    // Here nobody signs out: disposing of the container must close the open database too.
    container().dispose();
    EXPECT_TRUE(deNuevo->isClosed());
}

// A business whose user answer has no tenant id: chosen at sign-in, renamed, and the program
// started again; its pending operation stays in the one file it has always had.
TEST_F(NegocioDatabase, ABusinessChosenAtSignInKeepsItsFileThroughARenameAndARestart) {
    const OJson eleccion = {{"requires_tenant_selection", true},
                            {"tenants", {{{"id", "t-N"}, {"nombre_comercio", "Sede Norte"}}, {{"id", "t-S"}, {"nombre_comercio", "Sede Sur"}}}}};
    // The answers are used in turn: the first asks for a choice and carries no token, the second
    // answers selectTenant. Its user has a business name but no tenant id, so the choice "t-N" is
    // all that identifies the business.
    service.on("POST", "/login", std::vector<Answer>{Answer::json(eleccion),
                                                     Answer::json({{"token", "tok-N"}, {"user", usuario("u1", {{"nombre_comercio", "Sede Norte"}})}})});
    test::runSync(auth()->login("ana@example.com", "secreta"));
    test::runSync(auth()->selectTenant("t-N"));
    const auto sesion = container().read(auth_controller::authControllerProvider);
    const auto *user = sesion.valueOrNull();
    ASSERT_TRUE(user && *user);
    EXPECT_EQ((*user)->tenantElegido, "t-N");
    // Leaves one pending operation in the file, which would seem lost if a restart opened another
    // file.
    service.on("POST", "/caja/abrir", Answer::dropped());
    const CajaModel abierta = test::runSync(container().read(caja_providers::cajaRepositoryProvider)->abrir(test::intencion(), 1000));
    ASSERT_TRUE(abierta.pendienteSync);
    const QStringList antes = archivos();
    ASSERT_EQ(antes.size(), 1u);

    // Renamed on another computer, then this program starts again with the stored token.
    service.on("GET", "/me", Answer::json(usuario("u1", {{"nombre_comercio", "Sede Norte Renovada"}})));
    // A new container stands for the restart: objects in memory are gone, while the stored token,
    // the remembered user and the files stay. The renamed answer to /me is set before it, because
    // the new session asks for it on starting.
    resetContainer();
    test::runSync(container().read(auth_controller::authControllerProvider.future()));
    // The remembered user opens first; the service's answer replaces it.
    ASSERT_TRUE(test::waitUntil([&] {
        const auto *u = container().read(auth_controller::authControllerProvider).valueOrNull();
        return u && *u && !(*u)->sinVerificar;
    }));
    const auto reiniciada = container().read(auth_controller::authControllerProvider);
    const auto *otraVez = reiniciada.valueOrNull();
    ASSERT_TRUE(otraVez && *otraVez);
    EXPECT_EQ((*otraVez)->nombreComercio, "Sede Norte Renovada");
    // The answer to /me has no tenant id, so the choice must have been kept across the restart;
    // without it the key would fall back to the user id and name another directory.
    EXPECT_EQ((*otraVez)->tenantElegido, "t-N");
    const auto pendientes = test::runSync(db()->select(db()->operacionesPendientes).get());
    ASSERT_EQ(pendientes.size(), 1u);
    EXPECT_EQ(pendientes[0].entidadLocalId, abierta.id);
    // The paths are compared, not just their number, so a directory moved to another key would
    // fail here.
    EXPECT_EQ(archivos(), antes);
}

// Files kept under the earlier identity (user and business name) move to the stable one.
TEST_F(NegocioDatabase, TheDirectoryOfTheEarlierIdentityIsAdopted) {
    const OJson user = usuario("u7", {{"nombre_comercio", "Gimnasio Viejo"}});
    // The key is computed from the same JSON that the login answers with, so the directory
    // prepared here is the one looked for at sign-in.
    const std::optional<QString> anterior = database_location::claveAnterior(UserModel::fromJson(user));
    ASSERT_TRUE(anterior.has_value());
    const QString dirAnterior = QDir(dataDir()).filePath(QStringLiteral("negocios/") + *anterior);
    ASSERT_TRUE(QDir().mkpath(dirAnterior));
    // A file that is not a database shows that the directory moves with whatever it contains. It
    // is closed before the move.
    QFile marca(QDir(dirAnterior).filePath(QStringLiteral("marca")));
    ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    marca.close();

    entrarComo("tok-V", user);
    // The query makes sure that the database has been opened, and the old directory taken over,
    // before the disk is inspected.
    test::runSync(db()->select(db()->syncMeta).get());
    const QString clave = database_location::claveDeNegocio(UserModel::fromJson(user));
    EXPECT_FALSE(QDir(dirAnterior).exists());
    EXPECT_TRUE(QFile::exists(QDir(dataDir()).filePath(QStringLiteral("negocios/") + clave + QStringLiteral("/marca"))));
    // Exactly one database, under the stable key: none was left or created under the earlier one.
    EXPECT_EQ(archivos(), QStringList{QStringLiteral("negocios/") + clave + QStringLiteral("/tornelo.sqlite")});
}

} // namespace sync_providers_test
