#pragma once

// One entry of a change log: what was done to which kind of record, the changed fields, who
// did it and when. Read from the member history and from the business change log.

#include "core/json/json.h"
#include "core/network/paginated_response.h"

#include <QDateTime>
#include <QString>

#include <optional>

struct SocioCambioModel {
    QString accion;
    QString entidad;
    OrderedJson cambios = OrderedJson::object(); // changed field -> value, in the service's order
    std::optional<QString> userNombre;           // none: made by the system
    std::optional<QString> sujetoNombre;
    std::optional<QDateTime> createdAt; // local time

    // Strict; an entry read from an ordered document keeps the order of "cambios". A
    // "created_at" that is present but not an ISO 8601 date-time fails the read.
    static SocioCambioModel fromJson(const OrderedJson &json);
    bool operator==(const SocioCambioModel &) const = default;
};

namespace socio_cambio_model {

// A page of change entries read from the answer's bytes, so that each entry's "cambios" keeps
// the order the service wrote. Bytes that are not JSON fail with json_read::TypeError.
PaginatedResponse<SocioCambioModel> paginaDeBytes(const QByteArray &bytes);

} // namespace socio_cambio_model
