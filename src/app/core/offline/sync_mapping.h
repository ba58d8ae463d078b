#pragma once

// The service's records, as the pull receives them, mapped to whole rows of the local tables.
// Every row comes with pendiente_sync false. A record that breaks a rule (a required key
// missing or of another type, a fraction where an integer is expected, a date that does not
// parse) throws json_read::TypeError.

#include "core/json/json.h"
#include "core/offline/app_database.h"

namespace sync_mapping {

LocalArticulosCompanion companionArticuloFromServerJson(const Json &record);
LocalClientesCompanion companionClienteFromServerJson(const Json &record);
LocalCajasCompanion companionCajaFromServerJson(const Json &record);
LocalCajaMovimientosCompanion companionCajaMovimientoFromServerJson(const Json &record);
LocalVentasCompanion companionVentaFromServerJson(const Json &record);
LocalVentaItemsCompanion companionVentaItemFromServerJson(const Json &record);

// ISO 8601 text as a date-time ("2025-03-07", "2025-03-07T09:05:03Z", with a fraction or an
// offset, or a space in place of the "T"); an invalid date-time when it does not parse.
QDateTime parseFecha(const QString &text);

} // namespace sync_mapping
