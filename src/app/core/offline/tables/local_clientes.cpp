/*
 * Copies the fields of a new customer into a partial row and lets the table definition turn such a
 * row into column values.
 */
#include "core/offline/tables/local_clientes.h"

LocalClientesCompanion LocalClientesCompanion::insert(const Insert &v) {
    // Fields absent in v stay absent, which leaves them to the column defaults; rowid is not set.
    return {.id = v.id,
            .nombre = v.nombre,
            .dniCuit = v.dniCuit,
            .condicionIva = v.condicionIva,
            .direccion = v.direccion,
            .telefono = v.telefono,
            .email = v.email,
            .zona = v.zona,
            .porcentajeDescuento = v.porcentajeDescuento,
            .activo = v.activo,
            .limiteCuentaCorriente = v.limiteCuentaCorriente,
            .version = v.version,
            .pendienteSync = v.pendienteSync};
}

db::ColumnValues LocalClientesCompanion::toColumns() const { return LocalClientesTable::definition().toColumns(*this); }
