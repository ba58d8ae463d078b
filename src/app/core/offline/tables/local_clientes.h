/*
 * Gives the customer table its three forms: the record, the companion for partial rows and the
 * table class that holds SQL names and defaults. A new customer travels from Insert through
 * insert() to a companion, and toColumns() turns that into column values with the help of the
 * table definition. Most fields can be left out of an insert, so the defaults declared on the
 * columns decide much of what a new row contains. The members and the lists that name them are
 * kept in the same order by hand.
 */
#pragma once

// local_clientes: the local mirror of the customers.

#include "core/offline/db/table.h"

// One customer as stored locally.
struct LocalCliente {
    QString id;
    QString nombre;
    std::optional<QString> dniCuit;
    // Starts as an empty string in a bare record, whereas a row inserted without it gets the text
    // "consumidor_final".
    QString condicionIva;
    std::optional<QString> direccion;
    std::optional<QString> telefono;
    std::optional<QString> email;
    std::optional<QString> zona;
    // A whole number, so 10 can be held but 10.5 would have to be expressed in a finer unit.
    // Neither the type nor the column limits the range.
    qint64 porcentajeDescuento = 0;
    bool activo = false;
    // Empty means that no limit is recorded, which is not the same as a limit of 0; test for
    // presence before comparing amounts.
    std::optional<qint64> limiteCuentaCorriente;
    qint64 version = 0;
    bool pendienteSync = false;

    static constexpr const char *kName = "LocalCliente";
    // A new member has to be entered here as well as in the companion, the table class and both of
    // their lists, or the forms drift apart.
    static constexpr auto fields() {
        return std::tuple{DB_FIELD(LocalCliente, id),
                          DB_FIELD(LocalCliente, nombre),
                          DB_FIELD(LocalCliente, dniCuit),
                          DB_FIELD(LocalCliente, condicionIva),
                          DB_FIELD(LocalCliente, direccion),
                          DB_FIELD(LocalCliente, telefono),
                          DB_FIELD(LocalCliente, email),
                          DB_FIELD(LocalCliente, zona),
                          DB_FIELD(LocalCliente, porcentajeDescuento),
                          DB_FIELD(LocalCliente, activo),
                          DB_FIELD(LocalCliente, limiteCuentaCorriente),
                          DB_FIELD(LocalCliente, version),
                          DB_FIELD(LocalCliente, pendienteSync)};
    }
    // Contact details and version all count, so equality answers whether two copies match
    // entirely, not whether they are the same customer; for that, compare the ids.
    bool operator==(const LocalCliente &) const = default;
    QString toString() const { return db::recordToString(*this); }
    OrderedJson toJson() const { return db::recordToJson(*this); }
    // Lets a customer serve as a QHash key or QSet element; the seed parameter has a default, so
    // the one-argument call works too.
    friend size_t qHash(const LocalCliente &r, size_t seed = 0) { return db::recordHash(r, seed); }
};

// A partial row of local_clientes.
struct LocalClientesCompanion {
    db::Value<QString> id;
    db::Value<QString> nombre;
    // An absent value says nothing about the column, while an empty optional says that the
    // customer has no such number. To clear a stored number, give the empty optional.
    db::Value<std::optional<QString>> dniCuit;
    db::Value<QString> condicionIva;
    db::Value<std::optional<QString>> direccion;
    db::Value<std::optional<QString>> telefono;
    db::Value<std::optional<QString>> email;
    db::Value<std::optional<QString>> zona;
    db::Value<qint64> porcentajeDescuento;
    db::Value<bool> activo;
    db::Value<std::optional<qint64>> limiteCuentaCorriente;
    db::Value<qint64> version;
    db::Value<bool> pendienteSync;
    // Sits outside the mapped columns: the table class has no member for it.
    db::Value<qint64> rowid;

    // The fields of a new row: the required ones must be given, the others are absent unless
    // given (an absent column takes its default).
    struct Insert {
        db::Required<QString> id;
        // With id, this is all a new customer needs. An insert giving just those two leaves
        // condicion_iva at "consumidor_final", porcentaje_descuento at 0, activo at true, version
        // at 1 and pendiente_sync at false.
        db::Required<QString> nombre;
        db::Value<std::optional<QString>> dniCuit = {};
        // The value type is not optional: the caller can leave the field out, but cannot state
        // that there is none.
        db::Value<QString> condicionIva = {};
        db::Value<std::optional<QString>> direccion = {};
        db::Value<std::optional<QString>> telefono = {};
        db::Value<std::optional<QString>> email = {};
        db::Value<std::optional<QString>> zona = {};
        db::Value<qint64> porcentajeDescuento = {};
        db::Value<bool> activo = {};
        db::Value<std::optional<qint64>> limiteCuentaCorriente = {};
        db::Value<qint64> version = {};
        db::Value<bool> pendienteSync = {};
    };
    static LocalClientesCompanion insert(const Insert &v);

    // Uses LocalClientesTable, declared after this struct, so the body has to be compiled where
    // that class is complete.
    db::ColumnValues toColumns() const;
    QString toString() const { return db::companionToString(*this); }
    bool operator==(const LocalClientesCompanion &) const = default;

    static constexpr const char *kName = "LocalClientesCompanion";
    static constexpr auto fields() {
        return std::tuple{DB_FIELD(LocalClientesCompanion, id),
                          DB_FIELD(LocalClientesCompanion, nombre),
                          DB_FIELD(LocalClientesCompanion, dniCuit),
                          DB_FIELD(LocalClientesCompanion, condicionIva),
                          DB_FIELD(LocalClientesCompanion, direccion),
                          DB_FIELD(LocalClientesCompanion, telefono),
                          DB_FIELD(LocalClientesCompanion, email),
                          DB_FIELD(LocalClientesCompanion, zona),
                          DB_FIELD(LocalClientesCompanion, porcentajeDescuento),
                          DB_FIELD(LocalClientesCompanion, activo),
                          DB_FIELD(LocalClientesCompanion, limiteCuentaCorriente),
                          DB_FIELD(LocalClientesCompanion, version),
                          DB_FIELD(LocalClientesCompanion, pendienteSync),
                          DB_FIELD(LocalClientesCompanion, rowid)};
    }
};

// Passing the class to its own base lets the base work with the concrete table type without
// virtual calls for that purpose.
class LocalClientesTable final : public db::Table<LocalClientesTable, LocalCliente, LocalClientesCompanion> {
public:
    explicit LocalClientesTable(QString alias = {}) : Table(QStringLiteral("local_clientes"), std::move(alias)) {}

    db::Column<QString> id{this, "id", {.primaryKey = true}};
    db::Column<QString> nombre{this, "nombre"};
    db::Column<std::optional<QString>> dniCuit{this, "dni_cuit"};
    // This text is part of the stored data: changing the default affects later inserts and leaves
    // rows already written as they are.
    db::Column<QString> condicionIva{this, "condicion_iva", {.defaultValue = QStringLiteral("consumidor_final")}};
    db::Column<std::optional<QString>> direccion{this, "direccion"};
    db::Column<std::optional<QString>> telefono{this, "telefono"};
    db::Column<std::optional<QString>> email{this, "email"};
    db::Column<std::optional<QString>> zona{this, "zona"};
    db::Column<qint64> porcentajeDescuento{this, "porcentaje_descuento", {.defaultValue = 0}};
    db::Column<bool> activo{this, "activo", {.defaultValue = true}};
    db::Column<std::optional<qint64>> limiteCuentaCorriente{this, "limite_cuenta_corriente"};
    db::Column<qint64> version{this, "version", {.defaultValue = 1}};
    db::Column<bool> pendienteSync{this, "pendiente_sync", {.defaultValue = false}};

    // Same order as LocalCliente::fields(), with thirteen entries in each.
    static constexpr auto columnMembers() {
        using T = LocalClientesTable;
        return std::tuple{&T::id,
                          &T::nombre,
                          &T::dniCuit,
                          &T::condicionIva,
                          &T::direccion,
                          &T::telefono,
                          &T::email,
                          &T::zona,
                          &T::porcentajeDescuento,
                          &T::activo,
                          &T::limiteCuentaCorriente,
                          &T::version,
                          &T::pendienteSync};
    }
};
