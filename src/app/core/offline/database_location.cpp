/*
 * Decides which directory belongs to a business and where SQLite puts its temporary files. A
 * business is identified by a hash of its tenant or user id, and that key names its directory
 * under "negocios". When the key of a user has changed form, the files under the earlier key are
 * moved to the new one, which must happen before the database is opened there.
 */
#include "core/offline/database_location.h"

#include "models/user_model.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sqlite3.h>

#include <exception>
#include <mutex>

namespace database_location {

QString dataDirectory() {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (dir.isEmpty()) throw LookupError("The application data directory could not be found");
    return dir;
}

namespace {
QString hexDeIdentidad(const QString &identidad) {
    // The result is 64 hexadecimal digits whatever the identity contains, so slashes or accents in
    // it never reach the path.
    return QString::fromLatin1(QCryptographicHash::hash(identidad.toUtf8(), QCryptographicHash::Sha256).toHex());
}
} // namespace

QString claveDeNegocio(const UserModel &user) {
    // The prefixes keep a tenant id from ever naming the same directory as a user.
    const std::optional<QString> tenant = user.tenantId ? user.tenantId : user.tenantElegido;
    return hexDeIdentidad(tenant ? QStringLiteral("tenant:") + *tenant : QStringLiteral("usuario:") + user.id);
}

std::optional<QString> claveAnterior(const UserModel &user) {
    if (user.tenantId) return std::nullopt;
    // This text must stay exactly as it is, line break and empty name included: any change gives
    // another hash, and the earlier directory would not be found.
    return hexDeIdentidad(QStringLiteral("usuario:") + user.id + QLatin1Char('\n') +
                          user.nombreComercio.value_or(QString()));
}

void adoptarDirectorioAnterior(const QString &clave, const std::optional<QString> &claveAnterior) {
    if (!claveAnterior || *claveAnterior == clave) return;
    const QDir negocios(QDir(dataDirectory()).filePath(QStringLiteral("negocios")));
    const QString base = QString::fromLatin1(kFileName);
    // The test looks for the database file, not the directory, since the new directory can exist
    // before the database does.
    if (QFile::exists(negocios.filePath(clave + QLatin1Char('/') + base)) || !negocios.exists(*claveAnterior)) return;
    // The new directory may already hold what sign-in wrote there; the earlier files join it.
    const QDir anterior(negocios.filePath(*claveAnterior));
    const QDir nuevo(negocios.filePath(clave));
    if (!QDir().mkpath(nuevo.path())) return;
    bool todo = true;
    for (const QString &nombre : anterior.entryList(QDir::Files | QDir::Hidden))
        if (!nuevo.exists(nombre)) todo = QFile::rename(anterior.filePath(nombre), nuevo.filePath(nombre)) && todo;
    // rmdir removes only an empty directory, so files left behind are not lost.
    if (todo)
        QDir(negocios).rmdir(*claveAnterior);
    else
        qWarning().noquote() << "velmora: the business's earlier data could not be moved";
}

QString databaseFile(const QString &claveNegocio) {
    return QDir(dataDirectory())
        .filePath(QStringLiteral("negocios/") + claveNegocio + QLatin1Char('/') + QString::fromLatin1(kFileName));
}

void setTemporaryDirectoryOnce() {
    static std::once_flag once;
    static std::exception_ptr failure;
    // The failure is stored instead of thrown, because an exception leaving call_once would let
    // the next call run the block again. Each later call rethrows the stored one.
    std::call_once(once, [] {
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        if (dir.isEmpty()) {
            failure = std::make_exception_ptr(LookupError("The application caches directory could not be found"));
            return;
        }
        QDir().mkpath(dir);
        // SQLite expects this global to hold memory from its own allocator, hence sqlite3_mprintf,
        // and to be set before connections are opened.
        sqlite3_temp_directory = sqlite3_mprintf("%s", QFile::encodeName(dir).constData());
    });
    if (failure) std::rethrow_exception(failure);
}

} // namespace database_location
