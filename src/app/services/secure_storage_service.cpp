#include "services/secure_storage_service.h"

#include "core/platform/platform.h"

#include <QUuid>

// The device-id creation running now, shared by every caller that arrives meanwhile. (Named:
// coroutine frames hold it.)
namespace secure_storage_detail {
struct DeviceIdCreation {
    async::Waiters done;
    std::optional<QString> id;
    std::exception_ptr error;
};
} // namespace secure_storage_detail

namespace {

using secure_storage_detail::DeviceIdCreation;

const QString kToken = QStringLiteral("auth_token");
const QString kTabletToken = QStringLiteral("tablet_token");
const QString kDeviceId = QStringLiteral("device_id");
const QString kDeviceNombre = QStringLiteral("device_nombre");
const QString kPairingSessionId = QStringLiteral("sesion_pos_id");
const QString kPairingToken = QStringLiteral("sesion_pos_pairing_token");

platform::SecureStore &store() { return platform::require(platform::services().secureStore, "almacén seguro"); }

std::shared_ptr<DeviceIdCreation> &creationInFlight() {
    static std::shared_ptr<DeviceIdCreation> current;
    return current;
}

} // namespace

async::Task<std::optional<QString>> SecureStorageService::getToken() const { return store().read(kToken); }
async::Task<void> SecureStorageService::saveToken(const QString &token) const { return store().write(kToken, token); }
async::Task<void> SecureStorageService::deleteToken() const { return store().remove(kToken); }

async::Task<std::optional<QString>> SecureStorageService::getTabletToken() const { return store().read(kTabletToken); }
async::Task<void> SecureStorageService::saveTabletToken(const QString &token) const {
    return store().write(kTabletToken, token);
}
async::Task<void> SecureStorageService::deleteTabletToken() const { return store().remove(kTabletToken); }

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

async::Task<QString> SecureStorageService::getOrCreateDeviceId() const {
    if (auto running = creationInFlight()) {
        co_await running->done.wait();
        if (running->error) std::rethrow_exception(running->error);
        co_return *running->id;
    }
    auto creation = std::make_shared<DeviceIdCreation>();
    creationInFlight() = creation;
    try {
        std::optional<QString> id = co_await store().read(kDeviceId);
        if (!id) {
            id = co_await idEstableDelSistema();
            if (!id) id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            co_await store().write(kDeviceId, *id);
        }
        creation->id = id;
    } catch (...) {
        creation->error = std::current_exception();
    }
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
        co_return QUuid::createUuidV5(urlNamespace, *guid).toString(QUuid::WithoutBraces);
    } catch (...) {
        co_return std::nullopt;
    }
}
