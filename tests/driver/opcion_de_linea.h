#pragma once

// The value of "--nombre=valor" among a driver program's arguments; empty when it is not there.

#include <QString>
#include <QStringList>

namespace driver {

inline QString opcion(const QStringList &args, const QString &nombre) {
    const QString prefijo = QStringLiteral("--") + nombre + QLatin1Char('=');
    for (const QString &a : args)
        if (a.startsWith(prefijo)) return a.mid(prefijo.size());
    return {};
}

} // namespace driver
