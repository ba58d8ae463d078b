/*
 * Builds partial rows for register periods and for their movements, and turns each into column
 * values through its own table definition.
 */
#include "core/offline/tables/local_cajas.h"

LocalCajasCompanion LocalCajasCompanion::insert(const Insert &v) {
    // The closing fields are copied as they come: those absent in v stay absent in the result, and
    // nothing is calculated from the amounts.
    return {.id = v.id,
            .montoInicial = v.montoInicial,
            .montoFinalDeclarado = v.montoFinalDeclarado,
            .montoFinalCalculado = v.montoFinalCalculado,
            .diferencia = v.diferencia,
            .estado = v.estado,
            .deviceId = v.deviceId,
            .nombreDispositivo = v.nombreDispositivo,
            .ocurridaEn = v.ocurridaEn,
            .cerradaEn = v.cerradaEn,
            .pendienteSync = v.pendienteSync};
}

db::ColumnValues LocalCajasCompanion::toColumns() const { return LocalCajasTable::definition().toColumns(*this); }

LocalCajaMovimientosCompanion LocalCajaMovimientosCompanion::insert(const Insert &v) {
    // Follows the declaration order, as designated initialisers must, and leaves rowid absent.
    return {.id = v.id,
            .cajaId = v.cajaId,
            .tipo = v.tipo,
            .monto = v.monto,
            .nota = v.nota,
            .ocurridaEn = v.ocurridaEn,
            .pendienteSync = v.pendienteSync};
}

db::ColumnValues LocalCajaMovimientosCompanion::toColumns() const {
    return LocalCajaMovimientosTable::definition().toColumns(*this);
}
