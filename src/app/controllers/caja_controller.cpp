/*
 * Keeps the register state in step with the repository. Build and refresh both read through
 * leerCaja, which also settles kept openings against what was read. Opening and recording a
 * movement run their write through releerSiQuizaSeHizo and then refresh, so the state ends on a
 * new read; closing stores none directly and reads nothing. The history is a separate read that
 * these operations do not touch.
 */
#include "controllers/caja_controller.h"

#include "controllers/caja_inciertas.h"
#include "controllers/escrituras_inciertas.h"
#include "controllers/mapa_de_escrituras.h"
#include "core/network/resultado_incierto.h"

#include "providers/caja_providers.h"

namespace {

using CajaState = state::AsyncValue<std::optional<CajaModel>>;

std::shared_ptr<CajaRepository> cajaRepository(state::Ref &ref) {
    return ref.read(caja_providers::cajaRepositoryProvider);
}

// Reads this computer's register; a kept opening it shows was made (or overtaken) is settled.
async::Task<std::optional<CajaModel>> leerCaja(std::shared_ptr<CajaRepository> repository,
                                               std::shared_ptr<GuardaDeEscrituras> guarda) {
    // A read that throws never reaches the settling, so kept openings stay. Both pointers are
    // by-value parameters, which keeps the objects alive across the await.
    auto caja = co_await repository->actual();
    caja_inciertas::olvidarAperturasResueltas(*guarda, caja);
    co_return caja;
}

async::Task<PaginatedResponse<CajaModel>> computeCajaHistorial(state::Ref ref) {
    auto repository = ref.read(caja_providers::cajaRepositoryProvider);
    auto page = co_await repository->historial();
    co_return page;
}

} // namespace

namespace caja_controller {

const state::AsyncNotifierProvider<CajaController> cajaControllerProvider{
    {.name = QStringLiteral("cajaControllerProvider"), .sessionScoped = true}};

const state::FutureProvider<PaginatedResponse<CajaModel>> cajaHistorialProvider{
    computeCajaHistorial, {.name = QStringLiteral("cajaHistorialProvider"), .sessionScoped = true}};

} // namespace caja_controller

async::Task<std::optional<CajaModel>> CajaController::build() {
    auto lectura = leerCaja(cajaRepository(ref()), ref().read(escrituras_inciertas::guardaProvider));
    auto caja = co_await std::move(lectura);
    co_return caja;
}

template <typename T> async::Task<T> CajaController::releerSiQuizaSeHizo(async::Task<T> escritura) {
    std::exception_ptr error;
    try {
        co_return co_await std::move(escritura);
    } catch (...) {
        // Saved rather than handled here because C++ does not allow co_await inside a catch
        // handler. The write's own error is the one rethrown, since refresh turns a failed read
        // into state.
        error = std::current_exception();
    }
    if (resultado_incierto::es(error) && mounted()) co_await refresh();
    std::rethrow_exception(error);
}

async::Task<void> CajaController::refresh() {
    auto keep = keepAlive();
    const state::Call call = beginCall();
    setState(call, CajaState::loading());
    std::optional<CajaModel> caja;
    std::exception_ptr failure;
    try {
        auto lectura = leerCaja(cajaRepository(ref()), ref().read(escrituras_inciertas::guardaProvider));
        caja = co_await std::move(lectura);
    } catch (...) {
        failure = std::current_exception();
    }
    // Stored under the call begun above: of two overlapping refreshes, the first one's answer is
    // dropped even if it arrives last.
    setState(call, failure ? CajaState::error(failure) : CajaState::data(std::move(caja)));
}

// The answers of the writes are newer than any read still running: they are stored with a
// call of their own. The register is all its own writes change: each reads it again itself.
async::Task<void> CajaController::abrir(IntencionDeEscritura intencion, qint64 montoInicial) {
    auto keep = keepAlive();
    // Lives until the coroutine ends, so it spans the final refresh as well as the write.
    const mapa_de_escrituras::EscrituraEnCurso escritura;
    auto repository = cajaRepository(ref());
    auto apertura = repository->abrir(std::move(intencion), montoInicial);
    CajaModel caja = co_await releerSiQuizaSeHizo(std::move(apertura));
    if (!mounted()) co_return;
    setState(CajaState::data(std::move(caja)));
    co_await refresh();
}

async::Task<CajaModel> CajaController::cerrar(qint64 montoFinalDeclarado) {
    auto keep = keepAlive();
    const mapa_de_escrituras::EscrituraEnCurso escritura;
    auto repository = cajaRepository(ref());
    // The period shown is the one closed, also when the close is queued.
    std::optional<QString> cajaId;
    // A copy, since actual points into it. A state without a value, no register or an empty id
    // each leave cajaId unset, and the repository then gets no period id.
    const auto mostrada = state();
    if (const auto *actual = mostrada.valueOrNull(); actual && *actual && !(*actual)->id.isEmpty())
        cajaId = (*actual)->id;
    CajaModel caja = co_await repository->cerrar(montoFinalDeclarado, cajaId);
    setState(CajaState::data(std::nullopt));
    co_return caja;
}

async::Task<void> CajaController::registrarMovimiento(IntencionDeEscritura intencion, qint64 monto, QString nota,
                                                      QString tipo) {
    auto keep = keepAlive();
    const mapa_de_escrituras::EscrituraEnCurso escritura;
    auto repository = cajaRepository(ref());
    auto movimiento = repository->registrarMovimiento(std::move(intencion), monto, nota, tipo);
    co_await releerSiQuizaSeHizo(std::move(movimiento));
    // The provider may be gone after the await: keep preserves the object, not its mounted state.
    if (!mounted()) co_return;
    co_await refresh();
}
