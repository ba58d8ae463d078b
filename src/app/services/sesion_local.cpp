/*
 * Keeps two JSON files that let a later start recover the signed-in user. recordar writes the
 * user's copy and then a session file that names it and carries the token's hash. recuerdo follows
 * the same path back, dropping whatever does not match the token or the business, and olvidar uses
 * the session file to find the copy it must delete. These three catch standard exceptions and log
 * them, so a disk problem does not stop their callers.
 */
#include "services/sesion_local.h"

#include "core/offline/database_location.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <stdexcept>

namespace sesion_local {

namespace {

// SHA-256 as 64 lowercase hexadecimal digits. recuerdo compares this text exactly, so changing the
// encoding would make existing session files unmatched.
QString huellaDe(const QString &token) {
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString archivoDeSesion() { return QDir(database_location::dataDirectory()).filePath(QStringLiteral("sesion.json")); }

// Placed beside the business's database file, so both share the directory chosen by `clave`.
QString copiaDelUsuario(const QString &clave) {
    return QFileInfo(database_location::databaseFile(clave)).dir().filePath(QStringLiteral("usuario.json"));
}

// Written whole or not at all, readable by this user only.
void escribir(const QString &ruta, const Json &contenido) {
    QDir().mkpath(QFileInfo(ruta).path());
    QFile::setPermissions(QFileInfo(ruta).path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // QSaveFile writes to a temporary file and replaces the target only on commit; a failure
    // before that leaves the previous file intact.
    QSaveFile archivo(ruta);
    const std::string texto = contenido.dump();
    if (!archivo.open(QIODevice::WriteOnly) || archivo.write(texto.data(), qint64(texto.size())) < 0 ||
        !archivo.commit())
        throw std::runtime_error(archivo.errorString().toStdString());
    QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
}

std::optional<Json> leer(const QString &ruta) {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = archivo.readAll();
    // Parsing without exceptions turns bad text into a discarded value, which is not an object. A
    // truncated file therefore reads as none, just like a missing one.
    Json contenido = Json::parse(bytes.cbegin(), bytes.cend(), nullptr, false);
    if (!contenido.is_object()) return std::nullopt;
    return contenido;
}

// A missing key, a null and a value of another type all give none, so the null written for an
// absent "tenant_elegido" reads back as absent.
std::optional<QString> textoDe(const Json &o, const char *clave) {
    const auto it = o.find(clave);
    if (it == o.end() || !it->is_string()) return std::nullopt;
    return it->get<QString>();
}

// The business's directory named in sesion.json: only a key of ours (64 hexadecimal digits)
// is taken, so the file can never point elsewhere.
std::optional<QString> negocioDe(const Json &sesion) {
    static const QRegularExpression hexadecimal(QStringLiteral("^[0-9a-f]{64}$"));
    std::optional<QString> clave = textoDe(sesion, "negocio");
    if (!clave || !hexadecimal.match(*clave).hasMatch()) return std::nullopt;
    return clave;
}

} // namespace

Json comoJson(const UserModel &user) {
    Json roles = Json::array();
    // Slugs and names are paired by position. With two slugs and one name, the second role gets an
    // empty name instead of an index out of range.
    for (qsizetype i = 0; i < user.roles.size(); ++i)
        roles.push_back({{"slug", user.roles[i]}, {"name", user.roleNames.value(i)}});
    Json permisos = Json::array();
    for (const QString &p : user.permissions) permisos.push_back({{"slug", p}});
    // Absent values become explicit nulls, so the keys are present whether or not the user has
    // them.
    auto opcional = [](const auto &v) { return v ? Json(*v) : Json(); };
    Json tenant = {{"id", opcional(user.tenantId)},
                   {"nombre_comercio", opcional(user.nombreComercio)},
                   {"logo_url", opcional(user.logoUrl)},
                   {"impresora_fiscal_marca", opcional(user.impresoraFiscalMarca)},
                   {"impresora_fiscal_puerto", opcional(user.impresoraFiscalPuerto)},
                   {"impresora_fiscal_baud_rate", opcional(user.impresoraFiscalBaudRate)}};
    return {{"id", user.id},
            {"name", user.name},
            {"email", user.email},
            {"avatar_url", opcional(user.avatarUrl)},
            {"contrato_pendiente", opcional(user.contratoPendiente)},
            {"roles", roles},
            {"permissions", permisos},
            {"tenant", tenant}};
}

void recordar(const QString &token, const UserModel &user) {
    try {
        const QString clave = database_location::claveDeNegocio(user);
        // The copy goes first: if writing it fails, sesion.json is not updated to name a copy that
        // was never written.
        escribir(copiaDelUsuario(clave), comoJson(user));
        Json sesion = {{"token_sha256", huellaDe(token)},
                       {"tenant_elegido", user.tenantElegido ? Json(*user.tenantElegido) : Json()},
                       {"negocio", clave}};
        escribir(archivoDeSesion(), sesion);
    } catch (const std::exception &e) {
        qWarning().noquote() << "velmora: the session could not be remembered on disk:" << e.what();
    }
}

// Fills the result in stages and returns what it has at the first obstacle. Another token gives
// nothing; a matching token with an unusable copy still gives the chosen business, without the
// user.
Recuerdo recuerdo(const QString &token) {
    Recuerdo r;
    try {
        const std::optional<Json> sesion = leer(archivoDeSesion());
        if (!sesion || textoDe(*sesion, "token_sha256") != huellaDe(token)) return r;
        r.tenantElegido = textoDe(*sesion, "tenant_elegido");
        const std::optional<QString> clave = negocioDe(*sesion);
        if (!clave) return r;
        if (const std::optional<Json> copia = leer(copiaDelUsuario(*clave))) {
            UserModel user = UserModel::fromJson(*copia);
            // comoJson does not write the chosen business, so it is restored from the session file
            // before the key is computed again, as recordar had it set when computing the first.
            user.tenantElegido = r.tenantElegido;
            // A copy whose contents lead to another key belongs to a different business and is
            // left out.
            if (database_location::claveDeNegocio(user) == *clave) r.usuario = std::move(user);
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << "velmora: the remembered session could not be read:" << e.what();
    }
    return r;
}

void olvidar() {
    try {
        const QString ruta = archivoDeSesion();
        // Read before sesion.json is removed, since only that file tells which copy to delete.
        if (const std::optional<Json> sesion = leer(ruta))
            if (const std::optional<QString> clave = negocioDe(*sesion)) QFile::remove(copiaDelUsuario(*clave));
        QFile::remove(ruta);
    } catch (const std::exception &e) {
        qWarning().noquote() << "velmora: the remembered session could not be removed:" << e.what();
    }
}

} // namespace sesion_local
