/*
 * Builds partial rows from insert fields and hands them to their table's definition, which yields
 * the column values.
 */
#include "core/offline/tables/sync_tables.h"

// Copies the wrappers as they are, so a field left absent in v is absent in the companion too.
OperacionesPendientesCompanion OperacionesPendientesCompanion::insert(const Insert &v) {
    return {.id = v.id,
            .tipoOperacion = v.tipoOperacion,
            .entidadLocalId = v.entidadLocalId,
            .payload = v.payload,
            .ocurridaEn = v.ocurridaEn,
            .creadaEn = v.creadaEn,
            .intentos = v.intentos,
            .ultimoError = v.ultimoError,
            .estado = v.estado};
}

db::ColumnValues OperacionesPendientesCompanion::toColumns() const {
    return OperacionesPendientesTable::definition().toColumns(*this);
}

// Leaves rowid out, so it keeps its default-constructed Value.
SyncMetaCompanion SyncMetaCompanion::insert(const Insert &v) { return {.clave = v.clave, .valor = v.valor}; }

db::ColumnValues SyncMetaCompanion::toColumns() const { return SyncMetaTable::definition().toColumns(*this); }
