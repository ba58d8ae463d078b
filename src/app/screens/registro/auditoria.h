#pragma once

// The change log's request: one page of the business's audit trail.

#include "core/async/tasks.h"
#include "core/network/paginated_response.h"
#include "models/socio_cambio_model.h"

#include <optional>

namespace auditoria {

// GET /gimnasio/auditoria with "page" and, when given, "entidad", through the shared client of
// the current container. Each entry keeps the order of its "cambios".
async::Task<PaginatedResponse<SocioCambioModel>> pagina(std::optional<QString> entidad, int numero);

} // namespace auditoria
