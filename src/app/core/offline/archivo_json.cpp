/*
 * Writes, removes and sets aside small JSON files. Failures are logged and reported through the
 * return value, so a caller that ignores it loses the outcome.
 */
#include "core/offline/archivo_json.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace archivo_json {

bool escribir(const QString &archivo, const OrderedJson &contenido) {
    // QSaveFile does not create missing folders, and opening would fail without this.
    QDir().mkpath(QFileInfo(archivo).path());
    QSaveFile file(archivo);
    // The data goes to a temporary file that replaces the target only at commit. If any step
    // fails, the chain stops and the old content stays in place.
    if (file.open(QIODevice::WriteOnly) && file.write(json::toBytes(contenido)) >= 0 && file.commit()) return true;
    qWarning().noquote() << "No se pudo escribir" << archivo << ":" << file.errorString();
    return false;
}

bool borrar(const QString &archivo) {
    if (!QFile::exists(archivo) || QFile::remove(archivo)) return true;
    qWarning().noquote() << "No se pudo borrar" << archivo;
    return false;
}

std::optional<QString> apartar(const QString &archivo, const QString &marca) {
    const QFileInfo info(archivo);
    // With the mark "danado", cobros.json becomes cobros.danado- plus the time and .json; a second
    // one in the same second gets "-1" before the suffix.
    const QString base = info.completeBaseName() + QLatin1Char('.') + marca + QLatin1Char('-') +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString extension = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 0; n < 100; ++n) {
        const QString nombre = base + (n ? QStringLiteral("-%1").arg(n) : QString()) + extension;
        const QString destino = info.dir().filePath(nombre);
        if (QFile::exists(destino)) continue;
        if (QFile::rename(archivo, destino)) return nombre;
        // A rename that fails on a free name is not tried again under other numbers.
        break;
    }
    qWarning().noquote() << "No se pudo apartar" << archivo;
    return std::nullopt;
}

} // namespace archivo_json
