/*
 * Parses key=value text into a map, skipping blank lines, # comments and lines without a key.
 */
#include "core/platform/env_loader.h"

#include <QFile>
#include <QRegularExpression>

namespace platform {

void EnvLoader::load(const QString &path) {
    // Cleared before the checks, so a failed load leaves no earlier values.
    env_.clear();
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) throw EnvFileNotFoundError(path);
    const QString text = QString::fromUtf8(file.readAll());
    if (text.trimmed().isEmpty()) throw EnvFileEmptyError(path);
    for (const QString &raw : text.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const int eq = line.indexOf(u'=');
        if (eq <= 0) continue;
        QString value = line.mid(eq + 1).trimmed();
        // Strips one matching pair: "a b" loses its quotes, while a lone quote is kept.
        if (value.size() >= 2 && (value.startsWith(u'"') || value.startsWith(u'\'')) && value.endsWith(value.front()))
            value = value.mid(1, value.size() - 2);
        env_.insert(line.left(eq).trimmed(), value);
    }
}

} // namespace platform
