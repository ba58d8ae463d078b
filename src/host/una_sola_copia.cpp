#include "una_sola_copia.h"

#include <QDir>
#include <QFile>
#include <QLockFile>

namespace host {

UnaSolaCopia::UnaSolaCopia() = default;
UnaSolaCopia::~UnaSolaCopia() = default;

bool UnaSolaCopia::tomar(const QString &directorio) {
    // The data directory is private to its user.
    if (!QDir(directorio).exists() && QDir().mkpath(directorio))
        QFile::setPermissions(directorio, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    auto lock = std::make_unique<QLockFile>(QDir(directorio).filePath(QStringLiteral("velmora.lock")));
    // Never taken over for its age: only when the copy that holds it is gone.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return false;
    lock_ = std::move(lock);
    return true;
}

QString UnaSolaCopia::mensaje() {
    return QStringLiteral("Velmora ya está abierto en esta computadora. Usá la ventana que ya está abierta.");
}

} // namespace host
