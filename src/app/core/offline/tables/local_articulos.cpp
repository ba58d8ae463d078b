/*
 * Turns the fields of a new article into a partial row, and a partial row into column values by
 * way of the table definition.
 */
#include "core/offline/tables/local_articulos.h"

LocalArticulosCompanion LocalArticulosCompanion::insert(const Insert &v) {
    // Designated initialisers must follow the companion's declaration order; rowid is not among
    // them, so it stays absent.
    return {.id = v.id,
            .codigoBarras = v.codigoBarras,
            .codigoInterno = v.codigoInterno,
            .descripcion = v.descripcion,
            .marca = v.marca,
            .rubro = v.rubro,
            .imagenUrl = v.imagenUrl,
            .precioCosto = v.precioCosto,
            .precioVenta = v.precioVenta,
            .precioPromocional = v.precioPromocional,
            .promocionDesde = v.promocionDesde,
            .promocionHasta = v.promocionHasta,
            .activo = v.activo,
            .stockActual = v.stockActual,
            .version = v.version,
            .pendienteSync = v.pendienteSync};
}

db::ColumnValues LocalArticulosCompanion::toColumns() const {
    return LocalArticulosTable::definition().toColumns(*this);
}
