#pragma once

// Loader of the ".env" key=value asset read at start-up.

#include <QMap>
#include <QString>

#include <stdexcept>

namespace platform {

class EnvFileNotFoundError : public std::runtime_error {
public:
    explicit EnvFileNotFoundError(const QString &path)
        : std::runtime_error(("No se encontró el archivo de entorno " + path).toStdString()) {}
};

class EnvFileEmptyError : public std::runtime_error {
public:
    explicit EnvFileEmptyError(const QString &path)
        : std::runtime_error(("El archivo de entorno está vacío: " + path).toStdString()) {}
};

class EnvLoader {
public:
    // Clears the map, reads the file as text, splits it at line breaks and keeps its
    // key=value lines. Raises EnvFileNotFoundError or EnvFileEmptyError.
    void load(const QString &path = QStringLiteral(":/assets/.env"));
    const QMap<QString, QString> &env() const { return env_; }

private:
    QMap<QString, QString> env_;
};

} // namespace platform
