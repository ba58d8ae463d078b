#pragma once

#include "core/network/api_client.h"

#include <memory>

// The business's own data on the service.
class TenantApiService {
public:
    explicit TenantApiService(std::shared_ptr<ApiClient> client) : client_(std::move(client)) {}

    async::Task<void> actualizarNombre(QString nombreComercio);
    async::Task<void> actualizarImpresoraFiscal(std::optional<qint64> baudRate, std::optional<QString> marca,
                                                QString nombreComercio, std::optional<QString> puerto);
    // Uploads the logo; answers the body of the service's answer.
    async::Task<Json> actualizarLogo(QByteArray bytes, QString fileName);

private:
    std::shared_ptr<ApiClient> client_;
};
