#pragma once

// Every request of electronic invoicing with ARCA, over the shared client. Each operation fails
// with the client's ApiError when the request fails, and with json_read::TypeError when the
// answer is not what it must be.

#include "core/async/tasks.h"
#include "core/json/json.h"
#include "models/arca_configuracion_model.h"
#include "models/arca_estado.h"
#include "models/comprobante_arca_model.h"

#include <map>
#include <memory>
#include <optional>

class ApiClient;

class ArcaRepository {
public:
    // The connection test's outcome.
    struct Prueba {
        QString mensaje;
        bool ok = false;
        std::map<QString, qint64> ultimos; // last authorised number per voucher type
        bool operator==(const Prueba &) const = default;
    };
    struct PedidoCertificado {
        QString archivo; // suggested file name
        QString csr;     // PEM
    };
    struct EnlaceFactura {
        QString enlace;   // public link to the invoice
        QString whatsapp; // a WhatsApp URL carrying it
    };

    explicit ArcaRepository(std::shared_ptr<ApiClient> client) : client_(std::move(client)) {}

    async::Task<ArcaEstado> estado();
    // None when the answer is not an object: invoicing was never set up.
    async::Task<std::optional<ArcaConfiguracionModel>> configuracion();
    async::Task<ArcaConfiguracionModel> guardar(OrderedJson datos);
    // An error answer whose body is an object with a text "message" is a failed test (`ok`
    // false, that message), not a failure.
    async::Task<Prueba> probar();
    async::Task<PedidoCertificado> pedidoCertificado();
    async::Task<ArcaConfiguracionModel> subirCertificado(QString certificado);
    async::Task<ComprobanteArcaModel> facturar(QString ventaId);
    async::Task<EnlaceFactura> enlaceFactura(QString ventaId);

private:
    std::shared_ptr<ApiClient> client_;
};
