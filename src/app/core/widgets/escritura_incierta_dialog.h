#pragma once

// Before a write that moves money or stock starts, the one of the same kind on the same record
// whose outcome is unknown is shown first: the user sends it again under its own id (the
// service records it once, whatever happened before), records a different one, or leaves.
//
//   escritura_incierta_dialog::antesDeEscribir(this, *consumer_, Escritura::pagoDeCliente, id_,
//       [this](EscrituraIncierta p) { reenviarPago(std::move(p)); }, [this] { abrirDialogoDePago(); });

#include "controllers/mapa_de_escrituras.h"
#include "core/offline/escritura_incierta.h"

#include <QString>

#include <functional>

class QWidget;
namespace state {
class Consumer;
}

namespace escritura_incierta_dialog {

enum class Eleccion { reenviar, otra, ninguna };

// "Pago del cliente Ana por $ 10, el 18/12/2026 14:05, de Juan".
QString resumen(const EscrituraIncierta &escritura);

// Asks what to do with `escritura`.
void preguntar(QWidget *parent, const EscrituraIncierta &escritura, std::function<void(Eleccion)> respuesta);

// Says that `escritura` is still being sent, and nothing else can be done about it yet.
void avisarEnvioEnCurso(QWidget *parent, const EscrituraIncierta &escritura);

// With one of `escritura` on `registroId` still being sent by this run, says so and does
// nothing. With one unsettled, asks first: `reenviar` sends it again,
// `nueva` goes on with a new one; without one, `nueva` at once.
void antesDeEscribir(QWidget *parent, state::Consumer &consumer, mapa_de_escrituras::Escritura escritura,
                     const QString &registroId, std::function<void(EscrituraIncierta)> reenviar,
                     std::function<void()> nueva);

} // namespace escritura_incierta_dialog
