#pragma once

// The write of a form that stays open when it fails (a purchase, a delivery note, a credit
// note): its intent is made at the first save and kept for the form's own retries, so a retry
// after a failure that may have reached the service goes out under the same id. Before each
// save, a write of the same kind on the same record whose outcome is unknown is shown first
// (escritura_incierta_dialog): sent again under its id, or left for a new one.
//
//   escritura_.guardar(this, *consumer_, Escritura::notaDeCreditoEmitida, ventaId, descripcion, monto,
//       [=](IntencionDeEscritura i) { return emitir(std::move(i), ...); },
//       [this](async::Task<void> envio, bool propio) { async::detach(enviar(std::move(envio), propio)); });
//   ...
//   escritura_.fallo(error);   // after the form's own write failed

#include "controllers/mapa_de_escrituras.h"
#include "core/async/tasks.h"
#include "core/offline/escritura_unica.h"

#include <QString>

#include <exception>
#include <functional>
#include <optional>

class QWidget;
namespace state {
class Consumer;
}

class EscrituraDeFormulario {
public:
    // `ejecutar` runs the send: `propio` when it is the form's own write, false for one kept
    // from before (the form then stays open for its own).
    void guardar(QWidget *formulario, state::Consumer &consumer, mapa_de_escrituras::Escritura escritura,
                 QString registroId, QString descripcion, std::optional<qint64> monto,
                 std::function<async::Task<void>(IntencionDeEscritura)> crear,
                 std::function<void(async::Task<void> envio, bool propio)> ejecutar);
    // The form's own write failed: a refusal makes the next save another write.
    void fallo(std::exception_ptr error);

private:
    std::optional<IntencionDeEscritura> intencion_;
};
