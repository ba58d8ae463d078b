/*
 * Describes one SQL table in three matching forms: a full record, a partial row and the table
 * definition with its column names and defaults. A new row starts as an Insert, which insert()
 * copies into the companion; toColumns() then passes the companion to the table definition, which
 * yields the column values. The same set of fields is spelled out in each form and again in
 * fields() and columnMembers(), so a new column has to be added to all of them and to insert().
 */
#pragma once

// local_articulos: the local mirror of the article catalogue.

#include "core/offline/db/table.h"

// One article as stored locally.
struct LocalArticulo {
    QString id;
    // The two codes are independent optionals: an article may carry both, one or neither, so
    // neither can stand in for id as a key.
    std::optional<QString> codigoBarras;
    std::optional<QString> codigoInterno;
    QString descripcion;
    std::optional<QString> marca;
    std::optional<QString> rubro;
    std::optional<QString> imagenUrl;
    // Prices are integers, so a fraction cannot be held and amounts have to be expressed in a
    // whole unit.
    qint64 precioCosto = 0;
    qint64 precioVenta = 0;
    // The promotional price and its two dates are separate optionals. Nothing in this type makes
    // them appear together, so code reading them has to cope with a price without dates, or with
    // only one end of the range.
    std::optional<qint64> precioPromocional;
    std::optional<QDateTime> promocionDesde;
    std::optional<QDateTime> promocionHasta;
    // The starting values in memory are not the column defaults: a bare LocalArticulo has activo
    // false and version 0, while a row inserted without those fields gets true and 1.
    bool activo = false;
    // Empty and 0 are different values here: an article with no stock figure is not an article
    // whose stock is zero.
    std::optional<qint64> stockActual;
    qint64 version = 0;
    bool pendienteSync = false;

    static constexpr const char *kName = "LocalArticulo";
    // Keeps the order of the members above and of columnMembers() below. A member forgotten here
    // would still count in operator==, which the language builds from the members themselves and
    // not from this tuple.
    static constexpr auto fields() {
        return std::tuple{DB_FIELD(LocalArticulo, id),
                          DB_FIELD(LocalArticulo, codigoBarras),
                          DB_FIELD(LocalArticulo, codigoInterno),
                          DB_FIELD(LocalArticulo, descripcion),
                          DB_FIELD(LocalArticulo, marca),
                          DB_FIELD(LocalArticulo, rubro),
                          DB_FIELD(LocalArticulo, imagenUrl),
                          DB_FIELD(LocalArticulo, precioCosto),
                          DB_FIELD(LocalArticulo, precioVenta),
                          DB_FIELD(LocalArticulo, precioPromocional),
                          DB_FIELD(LocalArticulo, promocionDesde),
                          DB_FIELD(LocalArticulo, promocionHasta),
                          DB_FIELD(LocalArticulo, activo),
                          DB_FIELD(LocalArticulo, stockActual),
                          DB_FIELD(LocalArticulo, version),
                          DB_FIELD(LocalArticulo, pendienteSync)};
    }
    // Compares every member, pendienteSync and version included, so two copies of an article that
    // differ just in that flag are unequal.
    bool operator==(const LocalArticulo &) const = default;
    QString toString() const { return db::recordToString(*this); }
    OrderedJson toJson() const { return db::recordToJson(*this); }
    // A friend defined in the class is found through its argument type, which is how QHash and
    // QSet pick up the hash of a key. It has to agree with operator==: equal records need equal
    // hashes.
    friend size_t qHash(const LocalArticulo &r, size_t seed = 0) { return db::recordHash(r, seed); }
};

// A partial row of local_articulos.
struct LocalArticulosCompanion {
    db::Value<QString> id;
    // Has three states: absent, given as an empty optional, and given with a text. Absent leaves
    // the column to its default, while an empty optional is itself a value that was given.
    db::Value<std::optional<QString>> codigoBarras;
    db::Value<std::optional<QString>> codigoInterno;
    db::Value<QString> descripcion;
    db::Value<std::optional<QString>> marca;
    db::Value<std::optional<QString>> rubro;
    db::Value<std::optional<QString>> imagenUrl;
    db::Value<qint64> precioCosto;
    db::Value<qint64> precioVenta;
    db::Value<std::optional<qint64>> precioPromocional;
    db::Value<std::optional<QDateTime>> promocionDesde;
    db::Value<std::optional<QDateTime>> promocionHasta;
    db::Value<bool> activo;
    db::Value<std::optional<qint64>> stockActual;
    db::Value<qint64> version;
    db::Value<bool> pendienteSync;
    // Has no counterpart in the record, in Insert or among the table's columns, so insert() never
    // fills it; a caller has to set it on the companion directly.
    db::Value<qint64> rowid;

    // The fields of a new row: the required ones must be given, the others are absent unless
    // given (an absent column takes its default).
    struct Insert {
        db::Required<QString> id;
        db::Value<std::optional<QString>> codigoBarras = {};
        db::Value<std::optional<QString>> codigoInterno = {};
        db::Required<QString> descripcion;
        db::Value<std::optional<QString>> marca = {};
        db::Value<std::optional<QString>> rubro = {};
        db::Value<std::optional<QString>> imagenUrl = {};
        db::Required<qint64> precioCosto;
        db::Required<qint64> precioVenta;
        db::Value<std::optional<qint64>> precioPromocional = {};
        db::Value<std::optional<QDateTime>> promocionDesde = {};
        db::Value<std::optional<QDateTime>> promocionHasta = {};
        // Left absent, this ends up true through the column default, not false as in a bare
        // record.
        db::Value<bool> activo = {};
        db::Value<std::optional<qint64>> stockActual = {};
        db::Value<qint64> version = {};
        db::Value<bool> pendienteSync = {};
    };
    static LocalArticulosCompanion insert(const Insert &v);

    // Defined in the source file because it needs the complete LocalArticulosTable, which is
    // declared only further down.
    db::ColumnValues toColumns() const;
    QString toString() const { return db::companionToString(*this); }
    bool operator==(const LocalArticulosCompanion &) const = default;

    static constexpr const char *kName = "LocalArticulosCompanion";
    static constexpr auto fields() {
        return std::tuple{DB_FIELD(LocalArticulosCompanion, id),
                          DB_FIELD(LocalArticulosCompanion, codigoBarras),
                          DB_FIELD(LocalArticulosCompanion, codigoInterno),
                          DB_FIELD(LocalArticulosCompanion, descripcion),
                          DB_FIELD(LocalArticulosCompanion, marca),
                          DB_FIELD(LocalArticulosCompanion, rubro),
                          DB_FIELD(LocalArticulosCompanion, imagenUrl),
                          DB_FIELD(LocalArticulosCompanion, precioCosto),
                          DB_FIELD(LocalArticulosCompanion, precioVenta),
                          DB_FIELD(LocalArticulosCompanion, precioPromocional),
                          DB_FIELD(LocalArticulosCompanion, promocionDesde),
                          DB_FIELD(LocalArticulosCompanion, promocionHasta),
                          DB_FIELD(LocalArticulosCompanion, activo),
                          DB_FIELD(LocalArticulosCompanion, stockActual),
                          DB_FIELD(LocalArticulosCompanion, version),
                          DB_FIELD(LocalArticulosCompanion, pendienteSync),
                          DB_FIELD(LocalArticulosCompanion, rowid)};
    }
};

// Hands itself, the record and the companion to the base as template arguments, which ties the
// three forms together at compile time.
class LocalArticulosTable final : public db::Table<LocalArticulosTable, LocalArticulo, LocalArticulosCompanion> {
public:
    explicit LocalArticulosTable(QString alias = {}) : Table(QStringLiteral("local_articulos"), std::move(alias)) {}

    // Columns receive `this` while the object is still being built; that works because the base
    // part is constructed before any member.
    db::Column<QString> id{this, "id", {.primaryKey = true}};
    db::Column<std::optional<QString>> codigoBarras{this, "codigo_barras"};
    db::Column<std::optional<QString>> codigoInterno{this, "codigo_interno"};
    db::Column<QString> descripcion{this, "descripcion"};
    db::Column<std::optional<QString>> marca{this, "marca"};
    db::Column<std::optional<QString>> rubro{this, "rubro"};
    db::Column<std::optional<QString>> imagenUrl{this, "imagen_url"};
    db::Column<qint64> precioCosto{this, "precio_costo"};
    db::Column<qint64> precioVenta{this, "precio_venta"};
    db::Column<std::optional<qint64>> precioPromocional{this, "precio_promocional"};
    db::Column<std::optional<QDateTime>> promocionDesde{this, "promocion_desde"};
    db::Column<std::optional<QDateTime>> promocionHasta{this, "promocion_hasta"};
    db::Column<bool> activo{this, "activo", {.defaultValue = true}};
    db::Column<std::optional<qint64>> stockActual{this, "stock_actual"};
    db::Column<qint64> version{this, "version", {.defaultValue = 1}};
    db::Column<bool> pendienteSync{this, "pendiente_sync", {.defaultValue = false}};

    // Holds pointers to members and not columns of one instance, so the same list applies to any
    // table object, with or without an alias.
    static constexpr auto columnMembers() {
        using T = LocalArticulosTable;
        return std::tuple{&T::id,
                          &T::codigoBarras,
                          &T::codigoInterno,
                          &T::descripcion,
                          &T::marca,
                          &T::rubro,
                          &T::imagenUrl,
                          &T::precioCosto,
                          &T::precioVenta,
                          &T::precioPromocional,
                          &T::promocionDesde,
                          &T::promocionHasta,
                          &T::activo,
                          &T::stockActual,
                          &T::version,
                          &T::pendienteSync};
    }
};
