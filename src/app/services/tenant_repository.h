#pragma once

#include "services/tenant_api_service.h"

// Changes to the business's data (name, fiscal printer, logo). Failures reach the caller.
class TenantRepository {
public:
    explicit TenantRepository(std::shared_ptr<TenantApiService> api) : api_(std::move(api)) {}

    async::Task<void> actualizarNombre(QString nombreComercio);
    // A missing port or baud rate is sent as null.
    async::Task<void> actualizarImpresoraFiscal(std::optional<qint64> baudRate, std::optional<QString> marca,
                                                QString nombreComercio, std::optional<QString> puerto);
    // Answers the new logo's address. The file name goes into the upload as its base name,
    // without quotes or line breaks.
    async::Task<QString> actualizarLogo(QByteArray bytes, QString fileName);

private:
    std::shared_ptr<TenantApiService> api_;
};
