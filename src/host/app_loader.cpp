#include "app_loader.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace host {

LoadedApp loadApp(const QString &directory) {
    const QString path = QDir(directory).absoluteFilePath(QStringLiteral("libApp.so"));
    if (!QFileInfo(directory).isAbsolute())
        return {nullptr, QStringLiteral("The application directory is not absolute: %1").arg(directory)};
    if (!QFileInfo::exists(path)) return {nullptr, QStringLiteral("Application library not found: %1").arg(path)};
    // Functions are bound on first call: binding all of them at once costs the start.
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle)
        return {nullptr, QStringLiteral("Cannot load %1: %2").arg(path, QString::fromLocal8Bit(dlerror()))};
    // The library stays loaded for the life of the process.
    void *symbol = dlsym(handle, platform::kEntrySymbol);
    if (!symbol)
        return {nullptr, QStringLiteral("%1 has no entry routine %2").arg(path, QLatin1String(platform::kEntrySymbol))};
    return {reinterpret_cast<platform::EntryFunction>(symbol), QString()};
}

} // namespace host
