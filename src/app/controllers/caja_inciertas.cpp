/*
 * Decides what becomes of register writes kept with an unknown outcome by comparing them with the
 * register as read. Movements are placed by register id; openings are settled by id or time and
 * then removed from the store. The other functions look up a kept movement or a register and put a
 * register into words.
 */
#include "controllers/caja_inciertas.h"

#include "controllers/escrituras_inciertas.h"
#include "controllers/mapa_de_escrituras.h"
#include "core/formato/formato.h"
#include "core/offline/guarda_de_escrituras.h"
#include "core/state/state.h"
#include "providers/caja_providers.h"

#include <QStringList>

namespace caja_inciertas {

namespace {

using mapa_de_escrituras::Escritura;

QString nombreDe(Escritura e) { return mapa_de_escrituras::nombre(e); }

} // namespace

Lugar lugarDe(const EscrituraIncierta &movimiento, const std::optional<CajaModel> &actual) {
    // Tested first, since an empty id could otherwise equal that of a register without one and
    // count as suCaja.
    if (movimiento.registroId.isEmpty()) return Lugar::cajaDesconocida;
    if (actual && actual->estaAbierta() && actual->id == movimiento.registroId) return Lugar::suCaja;
    return Lugar::otraCaja;
}

bool aperturaResuelta(const EscrituraIncierta &apertura, const CajaModel &actual) {
    if (apertura.tipo != nombreDe(Escritura::cajaAbierta)) return false;
    if (!actual.id.isEmpty() && actual.id == apertura.id) return true;
    // For an opening kept at 10:00, a register opened at 10:00 or 10:05 settles it and one from
    // 9:59 does not, unless the ids matched above. A missing time on either side settles nothing
    // here.
    return actual.abiertaAt && apertura.cuando.isValid() && *actual.abiertaAt >= apertura.cuando;
}

void olvidarAperturasResueltas(GuardaDeEscrituras &guarda, const std::optional<CajaModel> &actual) {
    if (!actual) return;
    // Ids are gathered first, so olvidar does not run while todas() is being walked.
    QStringList resueltas;
    for (const EscrituraIncierta &e : guarda.todas())
        if (aperturaResuelta(e, *actual)) resueltas << e.id;
    for (const QString &id : resueltas) guarda.olvidar(id);
}

std::optional<EscrituraIncierta> movimientoPendiente(const GuardaDeEscrituras &guarda) {
    for (const EscrituraIncierta &e : guarda.todas())
        if (e.tipo == nombreDe(Escritura::movimientoDeCaja)) return e;
    return std::nullopt;
}

async::Task<std::optional<CajaModel>> cajaVista(state::Consumer &consumer, QString id) {
    auto repository = consumer.read(caja_providers::cajaRepositoryProvider);
    auto caja = co_await repository->periodoLocal(std::move(id));
    co_return caja;
}

QString nombreDeLaCaja(const std::optional<CajaModel> &caja) {
    if (!caja || !caja->abiertaAt) return QStringLiteral("otra caja");
    QString texto = QStringLiteral("la caja abierta el ") + formato::fechaHoraCorta(caja->abiertaAt);
    // A name made only of spaces is left out like a missing one.
    if (caja->nombreDispositivo && !caja->nombreDispositivo->trimmed().isEmpty())
        texto += QStringLiteral(" en ") + caja->nombreDispositivo->trimmed();
    return texto;
}

} // namespace caja_inciertas
