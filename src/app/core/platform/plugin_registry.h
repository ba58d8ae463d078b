#pragma once

// Where the host registers the native services, each under its own registrar key, before
// App's entry routine runs. Header-only: the host and App both compile it.

#include "core/platform/services.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <stdexcept>

namespace platform {

class PluginRegistry;

// What one plugin's registration entry receives.
class PluginRegistrar {
public:
    PluginRegistrar(QString key, PluginRegistry *registry) : key_(std::move(key)), registry_(registry) {}
    const QString &key() const { return key_; }
    Services &services();
    // Counts the registrations made through this registrar (a plugin App never calls
    // registers a no-op; an entry may also obtain its registrar and register nothing).
    void markRegistered() { ++registrations_; }
    int registrations() const { return registrations_; }

private:
    QString key_;
    PluginRegistry *registry_;
    int registrations_ = 0;
};

class PluginRegistry {
public:
    // The registrar of `key`; each key can be asked for once.
    PluginRegistrar &registrarFor(const QString &key) {
        if (registrars_.count(key)) throw std::logic_error(("Registrar already taken: " + key).toStdString());
        order_.append(key);
        return *registrars_.emplace(key, std::make_unique<PluginRegistrar>(key, this)).first->second;
    }
    const QStringList &keys() const { return order_; }
    const PluginRegistrar *registrar(const QString &key) const {
        auto it = registrars_.find(key);
        return it == registrars_.end() ? nullptr : it->second.get();
    }
    Services &services() { return services_; }

private:
    std::map<QString, std::unique_ptr<PluginRegistrar>> registrars_;
    QStringList order_;
    Services services_;
};

inline Services &PluginRegistrar::services() { return registry_->services(); }

} // namespace platform
