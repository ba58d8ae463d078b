/*
 * Reads and writes the application's named entries in the platform's secure store and settles the
 * device id. Most methods pass directly to the store. Reads of the tablet token and the creation
 * of the device id are shared instead: the first caller does the work, later ones wait on its
 * record and receive the same value or the same error. Those records live in function-level
 * statics, so the sharing works across separate instances of the service.
 */
#include "services/secure_storage_service.h"

#include "core/platform/platform.h"

#include <QHash>
#include <QUuid>

// The device-id creation running now, shared by every caller that arrives meanwhile. (Named:
// coroutine frames hold it.)
namespace secure_storage_detail {
struct DeviceIdCreation {
    async::Waiters done;
    std::optional<QString> id;
    std::exception_ptr error;
};

// A read of one entry running now, shared by the reads of the same entry of the same store
// that arrive meanwhile (the start switch and the update gate both ask for the tablet token).
struct SharedRead {
    // Weak, so a pending record does not keep a replaced store alive; it serves only to compare
    // against the current one.
    std::weak_ptr<platform::SecureStore> store;
    async::Waiters done;
    std::optional<QString> value;
    std::exception_ptr error;
};
} // namespace secure_storage_detail

namespace {

using secure_storage_detail::DeviceIdCreation;
using secure_storage_detail::SharedRead;

const QString kToken = QStringLiteral("auth_token");
const QString kTabletToken = QStringLiteral("tablet_token");
const QString kDeviceId = QStringLiteral("device_id");
const QString kDeviceNombre = QStringLiteral("device_nombre");
const QString kPairingSessionId = QStringLiteral("sesion_pos_id");
const QString kPairingToken = QStringLiteral("sesion_pos_pairing_token");

platform::SecureStore &store() { return platform::require(platform::services().secureStore, "almacén seguro"); }

QHash<QString, std::shared_ptr<SharedRead>> &readsInFlight() {
    static QHash<QString, std::shared_ptr<SharedRead>> reads;
    return reads;
}

// Joins a read of `key` already running on the current store, or starts one and publishes it. If
// the store was replaced meanwhile, the running read does not count and a new one takes its place
// in the table.
async::Task<std::optional<QString>> readShared(QString key) {
    const std::shared_ptr<platform::SecureStore> current = platform::services().secureStore;
    // Holding the shared pointer keeps the result available after the reader has taken the record
    // out of the table.
    const std::shared_ptr<SharedRead> running = readsInFlight().value(key);
    if (running && running->store.lock() == current) {
        co_await running->done.wait();
        if (running->error) std::rethrow_exception(running->error);
        // A copy: GCC 12 moves out of a member named in co_return, and others read it too.
        std::optional<QString> value = running->value;
        co_return value;
    }
    auto read = std::make_shared<SharedRead>();
    read->store = current;
    // Registered before the first suspension; otherwise a caller arriving during the read would
    // not find it and would start another.
    readsInFlight().insert(key, read);
    try {
        read->value = co_await store().read(key);
    } catch (...) {
        // Kept rather than thrown at once, because the waiters must still be woken and given the
        // same error.
        read->error = std::current_exception();
    }
    // Removed only if the table still holds this record. After forgetRead, a newer read may occupy
    // the key, and removing that one would stop later callers from joining it.
    if (readsInFlight().value(key) == read) readsInFlight().remove(key);
    read->done.notifyAll();
    if (read->error) std::rethrow_exception(read->error);
    std::optional<QString> value = read->value;
    co_return value;
}

// A write or removal: reads asked for later read the entry again.
void forgetRead(const QString &key) { readsInFlight().remove(key); }

std::shared_ptr<DeviceIdCreation> &creationInFlight() {
    static std::shared_ptr<DeviceIdCreation> current;
    return current;
}

} // namespace

async::Task<std::optional<QString>> SecureStorageService::getToken() const { return store().read(kToken); }
async::Task<void> SecureStorageService::saveToken(const QString &token) const { return store().write(kToken, token); }
async::Task<void> SecureStorageService::deleteToken() const { return store().remove(kToken); }

async::Task<std::optional<QString>> SecureStorageService::getTabletToken() const { return readShared(kTabletToken); }
async::Task<void> SecureStorageService::saveTabletToken(const QString &token) const {
    // A read begun before the write (or during it) is no answer for a read asked after it.
    forgetRead(kTabletToken);
    co_await store().write(kTabletToken, token);
    // Repeated because a read may have started and registered itself while the write was
    // suspended, and it could carry the old value.
    forgetRead(kTabletToken);
}
async::Task<void> SecureStorageService::deleteTabletToken() const {
    forgetRead(kTabletToken);
    co_await store().remove(kTabletToken);
    forgetRead(kTabletToken);
}

async::Task<std::optional<QString>> SecureStorageService::getDeviceNombre() const { return store().read(kDeviceNombre); }
async::Task<void> SecureStorageService::saveDeviceNombre(const QString &nombre) const {
    return store().write(kDeviceNombre, nombre);
}

async::Task<void> SecureStorageService::savePairingSession(const QString &sessionId, const QString &pairingToken) const {
    co_await store().write(kPairingSessionId, sessionId);
    co_await store().write(kPairingToken, pairingToken);
}
async::Task<std::optional<QString>> SecureStorageService::getPairingSessionId() const {
    return store().read(kPairingSessionId);
}
async::Task<std::optional<QString>> SecureStorageService::getPairingSessionToken() const {
    return store().read(kPairingToken);
}
async::Task<void> SecureStorageService::deletePairingSession() const {
    co_await store().remove(kPairingSessionId);
    co_await store().remove(kPairingToken);
}

// Only the first caller reads or creates the id; the others wait for its outcome. The order is
// stored id, then the id derived from the machine, then a random one.
async::Task<QString> SecureStorageService::getOrCreateDeviceId() const {
    if (auto running = creationInFlight()) {
        co_await running->done.wait();
        if (running->error) std::rethrow_exception(running->error);
        co_return *running->id;
    }
    auto creation = std::make_shared<DeviceIdCreation>();
    // Published before anything is awaited, so two overlapping first calls cannot each generate
    // and store a different id.
    creationInFlight() = creation;
    try {
        std::optional<QString> id = co_await store().read(kDeviceId);
        if (!id) {
            id = co_await idEstableDelSistema();
            if (!id) id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            // Written before the id is handed out: if the write fails, every caller sharing this
            // creation gets the error and none receives an id that was not stored.
            co_await store().write(kDeviceId, *id);
        }
        creation->id = id;
    } catch (...) {
        creation->error = std::current_exception();
    }
    // Cleared before waking the waiters, and after failures too, so the next call starts afresh
    // instead of repeating an old error.
    creationInFlight().reset();
    creation->done.notifyAll();
    if (creation->error) std::rethrow_exception(creation->error);
    co_return *creation->id;
}

async::Task<std::optional<QString>> SecureStorageService::idEstableDelSistema() {
    static const QUuid urlNamespace(QStringLiteral("6ba7b811-9dad-11d1-80b4-00c04fd430c8"));
    try {
        auto &info = platform::require(platform::services().deviceInfo, "información del equipo");
        const std::optional<QString> guid = co_await info.systemGuid();
        if (!guid || guid->isEmpty()) co_return std::nullopt;
        // A version-5 UUID depends only on the namespace and the name, so the same system
        // identifier gives the same device id even after the stored entry is lost.
        co_return QUuid::createUuidV5(urlNamespace, *guid).toString(QUuid::WithoutBraces);
    } catch (...) {
        // Any failure counts as having no identifier, which lets the caller fall back to a random
        // id.
        co_return std::nullopt;
    }
}
