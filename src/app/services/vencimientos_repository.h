#pragma once

// Expirations, absentees, the WhatsApp connection and the member spreadsheet import and
// export, over the shared client. Every operation raises the client's error when the request
// fails and json_read::TypeError when the answer is not what it must be.

#include "core/async/tasks.h"
#include "models/ausente_model.h"
#include "models/importacion_socios_model.h"
#include "models/vencimiento_model.h"

#include <QByteArray>
#include <QString>

#include <memory>

class ApiClient;

class VencimientosRepository {
public:
    explicit VencimientosRepository(std::shared_ptr<ApiClient> client) : client_(std::move(client)) {}

    // GET "/gimnasio/vencimientos" with "estado" ("por_vencer" or "vencidos").
    async::Task<VencimientosModel> listar(QString estado);

    // Uploads the spreadsheet ("archivo", then "simular" "1" for a dry run or "0"); the
    // application never reads or changes the file itself.
    async::Task<ImportacionSociosModel> importarSocios(QByteArray bytes, QString nombreArchivo, bool simular);
    // The members file as the service writes it (empty when the answer has no body).
    async::Task<QByteArray> exportarSocios();

    // GET "/gimnasio/ausentes" with "dias": members who have not come for that many days.
    async::Task<AusentesModel> ausentes(int dias);
    // Whether the business's WhatsApp account is connected ("whatsapp_enabled" is true).
    async::Task<bool> whatsappConectado();
    // The address of the service's WhatsApp account-connection page.
    async::Task<QString> linkConexionWhatsapp();

private:
    std::shared_ptr<ApiClient> client_;
};
