#pragma once

#include "core/platform/services.h"

#include <chrono>

namespace host::plugins {

// The secure store over the Secret Service (qtkeychain), never falling back to a plain file.
// Every job has a time limit: a locked keyring may otherwise wait on a prompt for ever.
class KeychainStore final : public platform::SecureStore {
public:
    explicit KeychainStore(QString service = QStringLiteral("velmora"),
                           std::chrono::milliseconds timeout = std::chrono::seconds(20))
        : service_(std::move(service)), timeout_(timeout) {}

    platform::Task<std::optional<QString>> read(const QString &key) override;
    platform::Task<void> write(const QString &key, const QString &value) override;
    platform::Task<void> remove(const QString &key) override;

private:
    QString service_;
    std::chrono::milliseconds timeout_;
};

} // namespace host::plugins
