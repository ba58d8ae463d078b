#include "core/offline/database_location.h"

#include "models/user_model.h"

#include <QCryptographicHash>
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

QString claveDeNegocio(const UserModel &user) {
    // The prefixes keep a tenant id from ever naming the same directory as a user and a name.
    const QString identidad = user.tenantId
                                  ? QStringLiteral("tenant:") + *user.tenantId
                                  : QStringLiteral("usuario:") + user.id + QLatin1Char('\n') +
                                        user.nombreComercio.value_or(QString());
    return QString::fromLatin1(QCryptographicHash::hash(identidad.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString databaseFile(const QString &claveNegocio) {
    return QDir(dataDirectory())
        .filePath(QStringLiteral("negocios/") + claveNegocio + QLatin1Char('/') + QString::fromLatin1(kFileName));
}

void setTemporaryDirectoryOnce() {
    static std::once_flag once;
    static std::exception_ptr failure;
    std::call_once(once, [] {
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        if (dir.isEmpty()) {
            failure = std::make_exception_ptr(LookupError("The application caches directory could not be found"));
            return;
        }
        QDir().mkpath(dir);
        sqlite3_temp_directory = sqlite3_mprintf("%s", QFile::encodeName(dir).constData());
    });
    if (failure) std::rethrow_exception(failure);
}

} // namespace database_location
