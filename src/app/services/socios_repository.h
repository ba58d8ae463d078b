#pragma once

// The members on the service, over the shared client: search, one member, create, update and
// the change history. Online only; nothing is kept locally. Every operation raises the
// client's error when the request fails and json_read::TypeError when the answer is not what
// it must be (a list page fails as a whole).

#include "core/async/tasks.h"
#include "core/json/json.h"
#include "core/network/paginated_response.h"
#include "models/socio_cambio_model.h"
#include "models/socio_model.h"

#include <memory>

class ApiClient;

class SociosRepository {
public:
    explicit SociosRepository(std::shared_ptr<ApiClient> client) : client_(std::move(client)) {}

    // The first page; "search" only when the trimmed text is not empty.
    async::Task<PaginatedResponse<SocioModel>> listar(QString busqueda);
    async::Task<SocioModel> ver(QString id);
    async::Task<SocioModel> crear(OrderedJson cuerpo);
    async::Task<SocioModel> actualizar(QString id, OrderedJson cuerpo);
    // The first page of the member's change log; each entry keeps the order of its changes.
    async::Task<PaginatedResponse<SocioCambioModel>> historial(QString id);

private:
    std::shared_ptr<ApiClient> client_;
};
