#pragma once

// Providers of the check-in records, the check-in settings and the kiosk devices. Records are
// kept for the run per key and reset with the session.

#include "core/state/state.h"
#include "services/ingresos_repository.h"

#include <QHash>

#include <memory>

// The key of one day's list: the day as YYYY-MM-DD (none for today) and the filter
// ("todos", "avisos" or "rechazados").
struct IngresosClave {
    std::optional<QString> fecha;
    QString filtro = QStringLiteral("todos");
    bool operator==(const IngresosClave &) const = default;
};

inline size_t qHash(const IngresosClave &c, size_t seed = 0) {
    return qHashMulti(seed, c.fecha.value_or(QString()), c.fecha.has_value(), c.filtro);
}

namespace ingresos_providers {

// Over the shared client (watched).
extern const state::Provider<std::shared_ptr<IngresosRepository>> ingresosRepositoryProvider;
// One day's check-ins; each key is kept for the run.
extern const state::FutureProviderFamily<IngresosDelDiaModel, IngresosClave> ingresosDelDiaProvider;
extern const state::FutureProvider<GimnasioConfigModel> gimnasioConfigProvider;
extern const state::FutureProvider<std::vector<TabletModel>> tabletsProvider;

} // namespace ingresos_providers
