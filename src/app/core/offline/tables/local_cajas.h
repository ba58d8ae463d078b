/*
 * Defines two SQL tables, one for register periods and one for the movements that name a period
 * through cajaId. Each has a record, a companion for partial rows and a table class, and a new row
 * goes from Insert through insert() and toColumns() to column values. The two sets share no code
 * or state beyond the common base templates, and cajaId is the only thing that relates a movement
 * to its period. Within a set, the members, fields(), columnMembers() and insert() have to be kept
 * in step by hand.
 */
#pragma once

// local_cajas and local_caja_movimientos: cash-register periods and their cash movements.

#include "core/offline/db/table.h"

// One cash-register period, from opening to closing.
struct LocalCaja {
    QString id;
    qint64 montoInicial = 0;
    // The three closing amounts are optional and separate from each other. None is derived here:
    // giving a declared 900 and a calculated 1000 leaves diferencia empty until the writer sets
    // it, with whatever sign the writer uses.
    std::optional<qint64> montoFinalDeclarado;
    std::optional<qint64> montoFinalCalculado;
    std::optional<qint64> diferencia;
    // Plain text with no fixed set of values in this type, so a misspelt state compiles and
    // compares as a different one.
    QString estado;
    QString deviceId;
    // Optional although deviceId is not: a period has to name its device by id, but may lack a
    // readable name for it.
    std::optional<QString> nombreDispositivo;
    QDateTime ocurridaEn;
    // Empty until a closing time is given. It is not linked to estado here, so whoever changes one
    // has to keep the other in agreement.
    std::optional<QDateTime> cerradaEn;
    bool pendienteSync = false;

    static constexpr const char *kName = "LocalCaja";
    // Lists the members in declaration order, the same order as the table's columnMembers(); a new
    // member needs an entry in both.
    static constexpr auto fields() {
        return std::tuple{DB_FIELD(LocalCaja, id),
                          DB_FIELD(LocalCaja, montoInicial),
                          DB_FIELD(LocalCaja, montoFinalDeclarado),
                          DB_FIELD(LocalCaja, montoFinalCalculado),
                          DB_FIELD(LocalCaja, diferencia),
                          DB_FIELD(LocalCaja, estado),
                          DB_FIELD(LocalCaja, deviceId),
                          DB_FIELD(LocalCaja, nombreDispositivo),
                          DB_FIELD(LocalCaja, ocurridaEn),
                          DB_FIELD(LocalCaja, cerradaEn),
                          DB_FIELD(LocalCaja, pendienteSync)};
    }
    // The closing fields count too, so the same period before and after closing gives two unequal
    // records although the id is the same.
    bool operator==(const LocalCaja &) const = default;
    QString toString() const { return db::recordToString(*this); }
    OrderedJson toJson() const { return db::recordToJson(*this); }
    // Takes a record and a seed, the form QHash expects from a key type. Since equality covers all
    // members, a record changed after being used as a key no longer matches its old entry.
    friend size_t qHash(const LocalCaja &r, size_t seed = 0) { return db::recordHash(r, seed); }
};

// A partial row of local_cajas.
struct LocalCajasCompanion {
    db::Value<QString> id;
    db::Value<qint64> montoInicial;
    // To close a period, a companion can give just the closing fields and leave the rest absent.
    // An absent field is not the same as one given an empty optional, which states that there is
    // no amount.
    db::Value<std::optional<qint64>> montoFinalDeclarado;
    db::Value<std::optional<qint64>> montoFinalCalculado;
    db::Value<std::optional<qint64>> diferencia;
    db::Value<QString> estado;
    db::Value<QString> deviceId;
    db::Value<std::optional<QString>> nombreDispositivo;
    db::Value<QDateTime> ocurridaEn;
    db::Value<std::optional<QDateTime>> cerradaEn;
    db::Value<bool> pendienteSync;
    // Belongs to the companion alone: neither the record nor the table class declares it, and
    // insert() leaves it absent.
    db::Value<qint64> rowid;

    // The fields of a new row: the required ones must be given, the others are absent unless
    // given (an absent column takes its default).
    struct Insert {
        db::Required<QString> id;
        db::Required<qint64> montoInicial;
        // Optional so that a period can be opened before its closing amounts exist: id,
        // montoInicial, estado, deviceId and ocurridaEn are enough for a new row.
        db::Value<std::optional<qint64>> montoFinalDeclarado = {};
        db::Value<std::optional<qint64>> montoFinalCalculado = {};
        db::Value<std::optional<qint64>> diferencia = {};
        // Required because the column declares no default; the caller has to state the opening
        // state explicitly.
        db::Required<QString> estado;
        db::Required<QString> deviceId;
        db::Value<std::optional<QString>> nombreDispositivo = {};
        db::Required<QDateTime> ocurridaEn;
        db::Value<std::optional<QDateTime>> cerradaEn = {};
        db::Value<bool> pendienteSync = {};
    };
    static LocalCajasCompanion insert(const Insert &v);

    // The body sits in the source file, since LocalCajasTable is still undeclared at this point of
    // the header.
    db::ColumnValues toColumns() const;
    QString toString() const { return db::companionToString(*this); }
    bool operator==(const LocalCajasCompanion &) const = default;

    static constexpr const char *kName = "LocalCajasCompanion";
    // One entry longer than the record's list, with rowid last.
    static constexpr auto fields() {
        return std::tuple{DB_FIELD(LocalCajasCompanion, id),
                          DB_FIELD(LocalCajasCompanion, montoInicial),
                          DB_FIELD(LocalCajasCompanion, montoFinalDeclarado),
                          DB_FIELD(LocalCajasCompanion, montoFinalCalculado),
                          DB_FIELD(LocalCajasCompanion, diferencia),
                          DB_FIELD(LocalCajasCompanion, estado),
                          DB_FIELD(LocalCajasCompanion, deviceId),
                          DB_FIELD(LocalCajasCompanion, nombreDispositivo),
                          DB_FIELD(LocalCajasCompanion, ocurridaEn),
                          DB_FIELD(LocalCajasCompanion, cerradaEn),
                          DB_FIELD(LocalCajasCompanion, pendienteSync),
                          DB_FIELD(LocalCajasCompanion, rowid)};
    }
};

class LocalCajasTable final : public db::Table<LocalCajasTable, LocalCaja, LocalCajasCompanion> {
public:
    // The SQL name is fixed and only the alias varies; without an argument the alias is a null
    // string.
    explicit LocalCajasTable(QString alias = {}) : Table(QStringLiteral("local_cajas"), std::move(alias)) {}

    db::Column<QString> id{this, "id", {.primaryKey = true}};
    // Has no default, so an insert has to supply it; a register opened with no cash still needs an
    // explicit 0.
    db::Column<qint64> montoInicial{this, "monto_inicial"};
    db::Column<std::optional<qint64>> montoFinalDeclarado{this, "monto_final_declarado"};
    db::Column<std::optional<qint64>> montoFinalCalculado{this, "monto_final_calculado"};
    db::Column<std::optional<qint64>> diferencia{this, "diferencia"};
    db::Column<QString> estado{this, "estado"};
    db::Column<QString> deviceId{this, "device_id"};
    db::Column<std::optional<QString>> nombreDispositivo{this, "nombre_dispositivo"};
    db::Column<QDateTime> ocurridaEn{this, "ocurrida_en"};
    db::Column<std::optional<QDateTime>> cerradaEn{this, "cerrada_en"};
    // The single column here with a default: a row inserted without it is stored as false.
    db::Column<bool> pendienteSync{this, "pendiente_sync", {.defaultValue = false}};

    // Static and constexpr, so the column list is available without a table object.
    static constexpr auto columnMembers() {
        using T = LocalCajasTable;
        return std::tuple{
            &T::id,           &T::montoInicial, &T::montoFinalDeclarado, &T::montoFinalCalculado, &T::diferencia,
            &T::estado,       &T::deviceId,     &T::nombreDispositivo,   &T::ocurridaEn,          &T::cerradaEn,
            &T::pendienteSync};
    }
};

// One cash movement of a register period.
struct LocalCajaMovimiento {
    QString id;
    // Holds the id of the period. The column below is declared as plain text with no reference to
    // local_cajas, so the writer is responsible for using an id that exists there.
    QString cajaId;
    QString tipo;
    // An integer that may be negative as far as the type goes. The direction of a movement is not
    // checked against tipo, so both have to be written consistently.
    qint64 monto = 0;
    // Not optional, unlike most free text in these tables: a movement without a note carries an
    // empty string.
    QString nota;
    QDateTime ocurridaEn;
    bool pendienteSync = false;

    static constexpr const char *kName = "LocalCajaMovimiento";
    static constexpr auto fields() {
        return std::tuple{DB_FIELD(LocalCajaMovimiento, id),           DB_FIELD(LocalCajaMovimiento, cajaId),
                          DB_FIELD(LocalCajaMovimiento, tipo),         DB_FIELD(LocalCajaMovimiento, monto),
                          DB_FIELD(LocalCajaMovimiento, nota),         DB_FIELD(LocalCajaMovimiento, ocurridaEn),
                          DB_FIELD(LocalCajaMovimiento, pendienteSync)};
    }
    // Two movements with the same period, type, amount and time are still unequal when their ids
    // differ, so repeated movements remain distinct.
    bool operator==(const LocalCajaMovimiento &) const = default;
    QString toString() const { return db::recordToString(*this); }
    OrderedJson toJson() const { return db::recordToJson(*this); }
    friend size_t qHash(const LocalCajaMovimiento &r, size_t seed = 0) { return db::recordHash(r, seed); }
};

// A partial row of local_caja_movimientos.
struct LocalCajaMovimientosCompanion {
    // Each field can be absent on its own, so a companion holding only pendienteSync changes
    // nothing else about a movement.
    db::Value<QString> id;
    db::Value<QString> cajaId;
    db::Value<QString> tipo;
    db::Value<qint64> monto;
    db::Value<QString> nota;
    db::Value<QDateTime> ocurridaEn;
    db::Value<bool> pendienteSync;
    db::Value<qint64> rowid;

    // The fields of a new row: the required ones must be given, the others are absent unless
    // given (an absent column takes its default).
    struct Insert {
        // All fields but the flag are required: a movement is complete when it is created, while a
        // period gets its closing data later.
        db::Required<QString> id;
        db::Required<QString> cajaId;
        db::Required<QString> tipo;
        db::Required<qint64> monto;
        db::Required<QString> nota;
        db::Required<QDateTime> ocurridaEn;
        db::Value<bool> pendienteSync = {};
    };
    static LocalCajaMovimientosCompanion insert(const Insert &v);

    // Needs the complete table class, which follows below, hence the separate definition.
    db::ColumnValues toColumns() const;
    QString toString() const { return db::companionToString(*this); }
    bool operator==(const LocalCajaMovimientosCompanion &) const = default;

    static constexpr const char *kName = "LocalCajaMovimientosCompanion";
    static constexpr auto fields() {
        return std::tuple{DB_FIELD(LocalCajaMovimientosCompanion, id),
                          DB_FIELD(LocalCajaMovimientosCompanion, cajaId),
                          DB_FIELD(LocalCajaMovimientosCompanion, tipo),
                          DB_FIELD(LocalCajaMovimientosCompanion, monto),
                          DB_FIELD(LocalCajaMovimientosCompanion, nota),
                          DB_FIELD(LocalCajaMovimientosCompanion, ocurridaEn),
                          DB_FIELD(LocalCajaMovimientosCompanion, pendienteSync),
                          DB_FIELD(LocalCajaMovimientosCompanion, rowid)};
    }
};

class LocalCajaMovimientosTable final
    : public db::Table<LocalCajaMovimientosTable, LocalCajaMovimiento, LocalCajaMovimientosCompanion> {
public:
    // Takes its alias by value and moves it into the base, so a temporary string is not copied
    // again.
    explicit LocalCajaMovimientosTable(QString alias = {})
        : Table(QStringLiteral("local_caja_movimientos"), std::move(alias)) {}

    db::Column<QString> id{this, "id", {.primaryKey = true}};
    db::Column<QString> cajaId{this, "caja_id"};
    db::Column<QString> tipo{this, "tipo"};
    db::Column<qint64> monto{this, "monto"};
    db::Column<QString> nota{this, "nota"};
    db::Column<QDateTime> ocurridaEn{this, "ocurrida_en"};
    db::Column<bool> pendienteSync{this, "pendiente_sync", {.defaultValue = false}};

    // Matches the record's fields() entry for entry: both hold seven, and rowid appears in
    // neither.
    static constexpr auto columnMembers() {
        using T = LocalCajaMovimientosTable;
        return std::tuple{&T::id, &T::cajaId, &T::tipo, &T::monto, &T::nota, &T::ocurridaEn, &T::pendienteSync};
    }
};
