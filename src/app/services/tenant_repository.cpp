/*
 * Passes the changes on to the API service; for the logo it also reduces the file name before the
 * upload and reads the address out of the answer.
 */
#include "services/tenant_repository.h"

#include "core/json/json_read.h"

#include <QRegularExpression>

namespace {

// The base name of a file, safe inside a multipart header.
QString safeFileName(const QString &fileName) {
    // Both separators split the name on any platform, so "C:\fotos\logo.png" gives "logo.png"; a
    // path that ends in a separator gives an empty text.
    QString name = fileName.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
    name.remove(QRegularExpression(QStringLiteral("[\"\\r\\n]")));
    // Tested after the removal, since a name made of quotes alone also ends up empty.
    return name.isEmpty() ? QStringLiteral("logo") : name;
}

} // namespace

async::Task<void> TenantRepository::actualizarNombre(QString nombreComercio) {
    co_await api_->actualizarNombre(nombreComercio);
}

async::Task<void> TenantRepository::actualizarImpresoraFiscal(std::optional<qint64> baudRate,
                                                              std::optional<QString> marca, QString nombreComercio,
                                                              std::optional<QString> puerto) {
    co_await api_->actualizarImpresoraFiscal(baudRate, marca, nombreComercio, puerto);
}

async::Task<QString> TenantRepository::actualizarLogo(QByteArray bytes, QString fileName) {
    const Json answer = co_await api_->actualizarLogo(bytes, safeFileName(fileName));
    co_return json_read::text(json_read::object(answer), "logo_url");
}
