#pragma once

// Providers of routines and own exercises: the repository, a member's routines, one routine,
// the gym's own exercises and their pictures (each fetched once per run). All are kept for the
// run and reset with the session.

#include "core/state/state.h"
#include "services/rutinas_repository.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace rutinas_providers {

// Over the shared client (watched).
extern const state::Provider<std::shared_ptr<RutinasRepository>> rutinasRepositoryProvider;

extern const state::FutureProviderFamily<std::vector<RutinaModel>, QString> rutinasDelSocioProvider;
extern const state::FutureProviderFamily<RutinaModel, QString> rutinaProvider;
extern const state::FutureProvider<std::vector<EjercicioPropioModel>> ejerciciosPropiosProvider;
extern const state::FutureProviderFamily<QByteArray, QString> imagenEjercicioProvider;

} // namespace rutinas_providers
