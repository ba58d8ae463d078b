#pragma once

#include "core/async/tasks.h"

#include <QString>

#include <optional>

// The application's entries in the secure store, and the device id. Holds no state of its
// own: any part of the system makes its own instance and all see the same entries. A failure
// of the store reaches the caller unchanged.
class SecureStorageService {
public:
    async::Task<std::optional<QString>> getToken() const;
    async::Task<void> saveToken(const QString &token) const;
    async::Task<void> deleteToken() const;

    async::Task<std::optional<QString>> getTabletToken() const;
    async::Task<void> saveTabletToken(const QString &token) const;
    async::Task<void> deleteTabletToken() const;

    async::Task<std::optional<QString>> getDeviceNombre() const;
    async::Task<void> saveDeviceNombre(const QString &nombre) const;

    // Writes the session id, then the pairing token.
    async::Task<void> savePairingSession(const QString &sessionId, const QString &pairingToken) const;
    async::Task<std::optional<QString>> getPairingSessionId() const;
    async::Task<std::optional<QString>> getPairingSessionToken() const;
    // Removes the session id, then the pairing token.
    async::Task<void> deletePairingSession() const;

    // The stored device id; on first use the version-5 UUID (URL namespace) of the machine's
    // identifier, or a random one, stored once. Overlapping first calls share one id.
    async::Task<QString> getOrCreateDeviceId() const;

private:
    // The name-based id of this machine, or none; never fails.
    static async::Task<std::optional<QString>> idEstableDelSistema();
};
