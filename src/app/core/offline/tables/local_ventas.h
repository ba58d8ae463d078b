/*
 * Defines the sale table and the table of its lines, each as a record, a companion for partial
 * rows and a table class. A writer fills an Insert, insert() turns it into a companion, and
 * toColumns() produces the column values through the table definition. Lines point to their sale
 * through ventaId; a sale holds no list of its lines, so the two kinds of row are built
 * separately. Amounts are stored as given, which leaves it to the writer to keep the totals of a
 * sale and its lines consistent.
 */
#pragma once

// local_ventas and local_venta_items: sales and their lines. The lines are written and never read.

#include "core/offline/db/table.h"

// One sale as stored locally.
struct LocalVenta {
    QString id;
    // Optional, so a sale can be stored before it has a number; id is what identifies it
    // meanwhile.
    std::optional<qint64> numero;
    // Empty for a sale that names no customer.
    std::optional<QString> clienteId;
    QString formaPago;
    QString tipoComprobante;
    // Three independent integers. With subtotal 1000 and descuento 100, total stays 0 in a bare
    // record until someone assigns it.
    qint64 subtotal = 0;
    qint64 descuento = 0;
    qint64 total = 0;
    // Optional here, while LocalCaja requires its deviceId; code handling both has to allow for a
    // sale without a device.
    std::optional<QString> deviceId;
    QDateTime ocurridaEn;
    bool pendienteSync = false;

    static constexpr const char *kName = "LocalVenta";
    // Grouped three to a row, but still read left to right in the members' order, which is also
    // the order of columnMembers().
    static constexpr auto fields() {
        return std::tuple{
            DB_FIELD(LocalVenta, id),         DB_FIELD(LocalVenta, numero),          DB_FIELD(LocalVenta, clienteId),
            DB_FIELD(LocalVenta, formaPago),  DB_FIELD(LocalVenta, tipoComprobante), DB_FIELD(LocalVenta, subtotal),
            DB_FIELD(LocalVenta, descuento),  DB_FIELD(LocalVenta, total),           DB_FIELD(LocalVenta, deviceId),
            DB_FIELD(LocalVenta, ocurridaEn), DB_FIELD(LocalVenta, pendienteSync)};
    }
    // Because numero counts, a sale compared before and after it receives its number is unequal to
    // itself.
    bool operator==(const LocalVenta &) const = default;
    QString toString() const { return db::recordToString(*this); }
    OrderedJson toJson() const { return db::recordToJson(*this); }
    // Mutable members feed into equality, so a sale used as a QHash key should not be compared
    // against a later, altered copy; the id makes a steadier key.
    friend size_t qHash(const LocalVenta &r, size_t seed = 0) { return db::recordHash(r, seed); }
};

// A partial row of local_ventas.
struct LocalVentasCompanion {
    db::Value<QString> id;
    // Absent and empty differ: a companion that leaves this out does not mention the number, one
    // that gives an empty optional states that there is none.
    db::Value<std::optional<qint64>> numero;
    db::Value<std::optional<QString>> clienteId;
    db::Value<QString> formaPago;
    db::Value<QString> tipoComprobante;
    db::Value<qint64> subtotal;
    db::Value<qint64> descuento;
    db::Value<qint64> total;
    db::Value<std::optional<QString>> deviceId;
    db::Value<QDateTime> ocurridaEn;
    db::Value<bool> pendienteSync;
    // Listed in the companion's fields() but not among the table's columns, and left absent by
    // insert().
    db::Value<qint64> rowid;

    // The fields of a new row: the required ones must be given, the others are absent unless
    // given (an absent column takes its default).
    struct Insert {
        db::Required<QString> id;
        // May be left out, so a sale can be inserted without a number.
        db::Value<std::optional<qint64>> numero = {};
        db::Value<std::optional<QString>> clienteId = {};
        db::Required<QString> formaPago;
        db::Required<QString> tipoComprobante;
        // All three amounts are required and have no column default: a sale without a discount has
        // to pass 0 for descuento.
        db::Required<qint64> subtotal;
        db::Required<qint64> descuento;
        db::Required<qint64> total;
        db::Value<std::optional<QString>> deviceId = {};
        db::Required<QDateTime> ocurridaEn;
        db::Value<bool> pendienteSync = {};
    };
    static LocalVentasCompanion insert(const Insert &v);

    // Implemented out of line because the table class it calls comes later in the header.
    db::ColumnValues toColumns() const;
    QString toString() const { return db::companionToString(*this); }
    bool operator==(const LocalVentasCompanion &) const = default;

    static constexpr const char *kName = "LocalVentasCompanion";
    static constexpr auto fields() {
        return std::tuple{DB_FIELD(LocalVentasCompanion, id),
                          DB_FIELD(LocalVentasCompanion, numero),
                          DB_FIELD(LocalVentasCompanion, clienteId),
                          DB_FIELD(LocalVentasCompanion, formaPago),
                          DB_FIELD(LocalVentasCompanion, tipoComprobante),
                          DB_FIELD(LocalVentasCompanion, subtotal),
                          DB_FIELD(LocalVentasCompanion, descuento),
                          DB_FIELD(LocalVentasCompanion, total),
                          DB_FIELD(LocalVentasCompanion, deviceId),
                          DB_FIELD(LocalVentasCompanion, ocurridaEn),
                          DB_FIELD(LocalVentasCompanion, pendienteSync),
                          DB_FIELD(LocalVentasCompanion, rowid)};
    }
};

// The class is final, so it cannot be derived from; its base relies on being given the concrete
// table type.
class LocalVentasTable final : public db::Table<LocalVentasTable, LocalVenta, LocalVentasCompanion> {
public:
    // A table object made with an alias still refers to the same SQL table, as the name passed to
    // the base does not change.
    explicit LocalVentasTable(QString alias = {}) : Table(QStringLiteral("local_ventas"), std::move(alias)) {}

    db::Column<QString> id{this, "id", {.primaryKey = true}};
    db::Column<std::optional<qint64>> numero{this, "numero"};
    db::Column<std::optional<QString>> clienteId{this, "cliente_id"};
    db::Column<QString> formaPago{this, "forma_pago"};
    db::Column<QString> tipoComprobante{this, "tipo_comprobante"};
    db::Column<qint64> subtotal{this, "subtotal"};
    db::Column<qint64> descuento{this, "descuento"};
    db::Column<qint64> total{this, "total"};
    db::Column<std::optional<QString>> deviceId{this, "device_id"};
    db::Column<QDateTime> ocurridaEn{this, "ocurrida_en"};
    // Only this column has a default, so leaving out any other that is not optional gives the row
    // no value to fall back on.
    db::Column<bool> pendienteSync{this, "pendiente_sync", {.defaultValue = false}};

    static constexpr auto columnMembers() {
        using T = LocalVentasTable;
        return std::tuple{&T::id,        &T::numero, &T::clienteId, &T::formaPago,  &T::tipoComprobante, &T::subtotal,
                          &T::descuento, &T::total,  &T::deviceId,  &T::ocurridaEn, &T::pendienteSync};
    }
};

// One line of a sale.
struct LocalVentaItem {
    QString id;
    QString ventaId;
    // Required text, so a line has to name an article. The column is declared without a reference
    // to local_articulos.
    QString articuloId;
    // An integer like the prices, so a fractional quantity has to be expressed in a smaller whole
    // unit.
    qint64 cantidad = 0;
    qint64 precioUnitario = 0;
    // Kept beside cantidad and precioUnitario and not computed from them: for 3 at 200 the writer
    // has to supply the line amount too, and changing one later leaves the others as they were.
    qint64 subtotal = 0;

    static constexpr const char *kName = "LocalVentaItem";
    static constexpr auto fields() {
        return std::tuple{DB_FIELD(LocalVentaItem, id),
                          DB_FIELD(LocalVentaItem, ventaId),
                          DB_FIELD(LocalVentaItem, articuloId),
                          DB_FIELD(LocalVentaItem, cantidad),
                          DB_FIELD(LocalVentaItem, precioUnitario),
                          DB_FIELD(LocalVentaItem, subtotal)};
    }
    // Covers the line's own id, so two lines of a sale with the same article, quantity and price
    // remain different records.
    bool operator==(const LocalVentaItem &) const = default;
    QString toString() const { return db::recordToString(*this); }
    OrderedJson toJson() const { return db::recordToJson(*this); }
    friend size_t qHash(const LocalVentaItem &r, size_t seed = 0) { return db::recordHash(r, seed); }
};

// A partial row of local_venta_items.
struct LocalVentaItemsCompanion {
    // Has no pendienteSync, unlike the companion of the sale: the flag exists per sale and not per
    // line.
    db::Value<QString> id;
    db::Value<QString> ventaId;
    db::Value<QString> articuloId;
    db::Value<qint64> cantidad;
    db::Value<qint64> precioUnitario;
    db::Value<qint64> subtotal;
    db::Value<qint64> rowid;

    // The fields of a new row: the required ones must be given, the others are absent unless
    // given (an absent column takes its default).
    struct Insert {
        // Every field is required because none of the columns has a default or accepts an empty
        // optional.
        db::Required<QString> id;
        db::Required<QString> ventaId;
        db::Required<QString> articuloId;
        db::Required<qint64> cantidad;
        db::Required<qint64> precioUnitario;
        db::Required<qint64> subtotal;
    };
    static LocalVentaItemsCompanion insert(const Insert &v);

    db::ColumnValues toColumns() const;
    QString toString() const { return db::companionToString(*this); }
    bool operator==(const LocalVentaItemsCompanion &) const = default;

    static constexpr const char *kName = "LocalVentaItemsCompanion";
    // The six mapped fields followed by rowid, which LocalVentaItem does not have.
    static constexpr auto fields() {
        return std::tuple{DB_FIELD(LocalVentaItemsCompanion, id),
                          DB_FIELD(LocalVentaItemsCompanion, ventaId),
                          DB_FIELD(LocalVentaItemsCompanion, articuloId),
                          DB_FIELD(LocalVentaItemsCompanion, cantidad),
                          DB_FIELD(LocalVentaItemsCompanion, precioUnitario),
                          DB_FIELD(LocalVentaItemsCompanion, subtotal),
                          DB_FIELD(LocalVentaItemsCompanion, rowid)};
    }
};

class LocalVentaItemsTable final : public db::Table<LocalVentaItemsTable, LocalVentaItem, LocalVentaItemsCompanion> {
public:
    explicit LocalVentaItemsTable(QString alias = {}) : Table(QStringLiteral("local_venta_items"), std::move(alias)) {}

    // The line has its own primary key, so a sale may hold several lines for the same article.
    db::Column<QString> id{this, "id", {.primaryKey = true}};
    db::Column<QString> ventaId{this, "venta_id"};
    db::Column<QString> articuloId{this, "articulo_id"};
    db::Column<qint64> cantidad{this, "cantidad"};
    db::Column<qint64> precioUnitario{this, "precio_unitario"};
    db::Column<qint64> subtotal{this, "subtotal"};

    // Leaves rowid out, as LocalVentaItem::fields() does; both lists hold the same six names in
    // the same order.
    static constexpr auto columnMembers() {
        using T = LocalVentaItemsTable;
        return std::tuple{&T::id, &T::ventaId, &T::articuloId, &T::cantidad, &T::precioUnitario, &T::subtotal};
    }
};
