/*
 * Describes three tables to the db layer in matching pieces: a plain struct for a full row, a
 * table class for its columns and, for two of them, a companion for a partial row. A new row goes
 * from Insert through insert() to a companion, and toColumns() then turns that into column values
 * by way of the table's definition. The generic text, JSON and hash helpers work from the members
 * listed in fields(), while columnMembers() lists the columns in the order of the row's fields. A
 * column added to a table therefore needs the same change in each piece.
 */
#pragma once

// The synchronisation tables: the change queue of schema version 1 (read and emptied by the push,
// written by nothing), the queue of operations made without a connection, and the key-value
// bookkeeping of the pull.

#include "core/offline/db/table.h"

// One entity change of the change queue of schema version 1.
struct SyncQueueItem {
    qint64 id = 0;
    QString tabla;
    QString entidadId;
    QString payload;
    QDateTime creadoEn;
    qint64 intentos = 0;

    static constexpr const char *kName = "SyncQueueItem";
    static constexpr auto fields() {
        // Kept complete by hand: a member left out here would still be compared by the defaulted
        // ==, but the helpers that walk this tuple would not know of it.
        return std::tuple{DB_FIELD(SyncQueueItem, id),        DB_FIELD(SyncQueueItem, tabla),
                          DB_FIELD(SyncQueueItem, entidadId), DB_FIELD(SyncQueueItem, payload),
                          DB_FIELD(SyncQueueItem, creadoEn),  DB_FIELD(SyncQueueItem, intentos)};
    }
    // The id takes part, so two rows holding the same change under ids 1 and 2 are unequal.
    bool operator==(const SyncQueueItem &) const = default;
    QString toString() const { return db::recordToString(*this); }
    OrderedJson toJson() const { return db::recordToJson(*this); }
    // Found by argument-dependent lookup, which lets QHash and QSet take the row as a key. They
    // need equal rows to give equal hashes.
    friend size_t qHash(const SyncQueueItem &r, size_t seed = 0) { return db::recordHash(r, seed); }
};

// Names no companion type in its base arguments, unlike the other two tables.
class SyncQueueItemsTable final : public db::Table<SyncQueueItemsTable, SyncQueueItem> {
public:
    explicit SyncQueueItemsTable(QString alias = {}) : Table(QStringLiteral("sync_queue_items"), std::move(alias)) {}

    // The base is constructed before these members, so the Table part of `this` already exists
    // when a column receives it. Columns are built in declaration order.
    db::Column<qint64> id{this, "id", {.autoIncrement = true}};
    db::Column<QString> tabla{this, "tabla"};
    db::Column<QString> entidadId{this, "entidad_id"};
    db::Column<QString> payload{this, "payload"};
    db::Column<QDateTime> creadoEn{this, "creado_en", {.defaultsToCurrentTime = true}};
    db::Column<qint64> intentos{this, "intentos", {.defaultValue = 0}};

    static constexpr auto columnMembers() {
        using T = SyncQueueItemsTable;
        // Pointers to members let the list exist at compile time, without a table object.
        return std::tuple{&T::id, &T::tabla, &T::entidadId, &T::payload, &T::creadoEn, &T::intentos};
    }
};

// One operation made without a connection, waiting to be replayed.
struct OperacionesPendiente {
    qint64 id = 0;
    QString tipoOperacion;
    QString entidadLocalId;
    QString payload;
    // Must be given on insert, whereas creadaEn falls back to the current time. An operation dated
    // 10:00 and inserted at 10:05 without creadaEn therefore keeps both times.
    QDateTime ocurridaEn;
    QDateTime creadaEn;
    qint64 intentos = 0;
    // Holds nullopt when there is no error text, which is distinct from an empty text.
    std::optional<QString> ultimoError;
    QString estado;

    static constexpr const char *kName = "OperacionesPendiente";
    static constexpr auto fields() {
        return std::tuple{DB_FIELD(OperacionesPendiente, id),
                          DB_FIELD(OperacionesPendiente, tipoOperacion),
                          DB_FIELD(OperacionesPendiente, entidadLocalId),
                          DB_FIELD(OperacionesPendiente, payload),
                          DB_FIELD(OperacionesPendiente, ocurridaEn),
                          DB_FIELD(OperacionesPendiente, creadaEn),
                          DB_FIELD(OperacionesPendiente, intentos),
                          DB_FIELD(OperacionesPendiente, ultimoError),
                          DB_FIELD(OperacionesPendiente, estado)};
    }
    bool operator==(const OperacionesPendiente &) const = default;
    QString toString() const { return db::recordToString(*this); }
    OrderedJson toJson() const { return db::recordToJson(*this); }
    friend size_t qHash(const OperacionesPendiente &r, size_t seed = 0) { return db::recordHash(r, seed); }
};

// A partial row of operaciones_pendientes.
struct OperacionesPendientesCompanion {
    db::Value<qint64> id;
    db::Value<QString> tipoOperacion;
    db::Value<QString> entidadLocalId;
    db::Value<QString> payload;
    db::Value<QDateTime> ocurridaEn;
    db::Value<QDateTime> creadaEn;
    db::Value<qint64> intentos;
    // Two layers give three cases: absent says nothing about the column, present with nullopt
    // stands for a null, and present with a string stands for that text. Collapsing them would
    // make clearing the error look the same as not mentioning it.
    db::Value<std::optional<QString>> ultimoError;
    db::Value<QString> estado;

    // The fields of a new row: the required ones must be given, the others are absent unless
    // given (an absent column takes its default).
    struct Insert {
        // The `= {}` initialisers let a caller omit these members. With designated initialisers,
        // the members that are given must follow the declaration order, so reordering this struct
        // breaks such callers.
        db::Value<qint64> id = {};
        db::Required<QString> tipoOperacion;
        db::Required<QString> entidadLocalId;
        db::Required<QString> payload;
        db::Required<QDateTime> ocurridaEn;
        db::Value<QDateTime> creadaEn = {};
        db::Value<qint64> intentos = {};
        db::Value<std::optional<QString>> ultimoError = {};
        db::Value<QString> estado = {};
    };
    // Given just the four required fields, the result has id, creadaEn, intentos, ultimoError and
    // estado absent. The column defaults then make it a row with intentos 0, estado "pendiente"
    // and the current time in creada_en.
    static OperacionesPendientesCompanion insert(const Insert &v);

    db::ColumnValues toColumns() const;
    QString toString() const { return db::companionToString(*this); }
    bool operator==(const OperacionesPendientesCompanion &) const = default;

    static constexpr const char *kName = "OperacionesPendientesCompanion";
    static constexpr auto fields() {
        return std::tuple{DB_FIELD(OperacionesPendientesCompanion, id),
                          DB_FIELD(OperacionesPendientesCompanion, tipoOperacion),
                          DB_FIELD(OperacionesPendientesCompanion, entidadLocalId),
                          DB_FIELD(OperacionesPendientesCompanion, payload),
                          DB_FIELD(OperacionesPendientesCompanion, ocurridaEn),
                          DB_FIELD(OperacionesPendientesCompanion, creadaEn),
                          DB_FIELD(OperacionesPendientesCompanion, intentos),
                          DB_FIELD(OperacionesPendientesCompanion, ultimoError),
                          DB_FIELD(OperacionesPendientesCompanion, estado)};
    }
};

class OperacionesPendientesTable final
    : public db::Table<OperacionesPendientesTable, OperacionesPendiente, OperacionesPendientesCompanion> {
public:
    explicit OperacionesPendientesTable(QString alias = {})
        : Table(QStringLiteral("operaciones_pendientes"), std::move(alias)) {}

    db::Column<qint64> id{this, "id", {.autoIncrement = true}};
    db::Column<QString> tipoOperacion{this, "tipo_operacion"};
    db::Column<QString> entidadLocalId{this, "entidad_local_id"};
    db::Column<QString> payload{this, "payload"};
    db::Column<QDateTime> ocurridaEn{this, "ocurrida_en"};
    db::Column<QDateTime> creadaEn{this, "creada_en", {.defaultsToCurrentTime = true}};
    db::Column<qint64> intentos{this, "intentos", {.defaultValue = 0}};
    db::Column<std::optional<QString>> ultimoError{this, "ultimo_error"};
    // Gives a new row its starting state when the insert leaves estado absent.
    db::Column<QString> estado{this, "estado", {.defaultValue = QStringLiteral("pendiente")}};

    static constexpr auto columnMembers() {
        using T = OperacionesPendientesTable;
        return std::tuple{&T::id,       &T::tipoOperacion, &T::entidadLocalId, &T::payload, &T::ocurridaEn,
                          &T::creadaEn, &T::intentos,      &T::ultimoError,    &T::estado};
    }
};

// One key-value entry of the synchronisation bookkeeping.
struct SyncMetaData {
    QString clave;
    QString valor;

    static constexpr const char *kName = "SyncMetaData";
    static constexpr auto fields() { return std::tuple{DB_FIELD(SyncMetaData, clave), DB_FIELD(SyncMetaData, valor)}; }
    bool operator==(const SyncMetaData &) const = default;
    QString toString() const { return db::recordToString(*this); }
    OrderedJson toJson() const { return db::recordToJson(*this); }
    friend size_t qHash(const SyncMetaData &r, size_t seed = 0) { return db::recordHash(r, seed); }
};

// A partial row of sync_meta.
struct SyncMetaCompanion {
    db::Value<QString> clave;
    db::Value<QString> valor;
    // Has no counterpart in Insert, SyncMetaData or the columns of SyncMetaTable, so it must be
    // set on the companion itself. It still counts in == and is listed in fields().
    db::Value<qint64> rowid;

    // The fields of a new row: the required ones must be given, the others are absent unless
    // given (an absent column takes its default).
    struct Insert {
        db::Required<QString> clave;
        db::Required<QString> valor;
    };
    static SyncMetaCompanion insert(const Insert &v);

    db::ColumnValues toColumns() const;
    QString toString() const { return db::companionToString(*this); }
    bool operator==(const SyncMetaCompanion &) const = default;

    static constexpr const char *kName = "SyncMetaCompanion";
    static constexpr auto fields() {
        return std::tuple{DB_FIELD(SyncMetaCompanion, clave), DB_FIELD(SyncMetaCompanion, valor),
                          DB_FIELD(SyncMetaCompanion, rowid)};
    }
};

class SyncMetaTable final : public db::Table<SyncMetaTable, SyncMetaData, SyncMetaCompanion> {
public:
    explicit SyncMetaTable(QString alias = {}) : Table(QStringLiteral("sync_meta"), std::move(alias)) {}

    // As the primary key, it allows one row per clave: storing a new valor under an existing clave
    // has to update or replace that row, since a plain second insert conflicts.
    db::Column<QString> clave{this, "clave", {.primaryKey = true}};
    db::Column<QString> valor{this, "valor"};

    static constexpr auto columnMembers() {
        using T = SyncMetaTable;
        return std::tuple{&T::clave, &T::valor};
    }
};
