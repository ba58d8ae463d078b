/*
 * Keeps one write intent across the saves of a form, so that retries share an id. A save first
 * passes through the check for uncertain writes, which ends in resending the pending one, starting
 * the form's own, or nothing. Both sends go out through the same `ejecutar`. The caller must
 * report failures to fallo(), which decides whether the id survives.
 */
#include "core/widgets/escritura_de_formulario.h"

#include "controllers/escrituras_inciertas.h"
#include "core/network/resultado_incierto.h"
#include "core/widgets/escritura_incierta_dialog.h"

#include <QPointer>
#include <QWidget>

// The callbacks may run after a dialog is answered. They check only that the form is alive, so
// this object and `consumer` must live as long as it does.
void EscrituraDeFormulario::guardar(QWidget *formulario, state::Consumer &consumer,
                                    mapa_de_escrituras::Escritura escritura, QString registroId, QString descripcion,
                                    std::optional<qint64> monto,
                                    std::function<async::Task<void>(IntencionDeEscritura)> crear,
                                    std::function<void(async::Task<void>, bool)> ejecutar) {
    const QPointer<QWidget> vivo(formulario);
    escritura_incierta_dialog::antesDeEscribir(
        formulario, consumer, escritura, registroId,
        [this, vivo, &consumer, ejecutar](EscrituraIncierta pendiente) {
            if (!vivo) return;
            // The pending write may be this form's own earlier try, recognised by its id.
            const bool propio = intencion_ && intencion_->id == pendiente.id;
            ejecutar(async::sinValor(escrituras_inciertas::reenviar(consumer, std::move(pendiente))), propio);
        },
        [this, vivo, &consumer, escritura, registroId, descripcion, monto, crear, ejecutar] {
            if (!vivo) return;
            // The form's own intent goes out again as it is, unless it is for another record
            // or it is kept unsettled and the user chose to record another one.
            const auto guarda = consumer.read(escrituras_inciertas::guardaProvider);
            if (!intencion_ || intencion_->registroId != registroId || guarda->contiene(intencion_->id))
                intencion_ = escrituras_inciertas::nueva(consumer, escritura, registroId, descripcion, monto);
            // The user may have edited the form since the last try: the id stays, the description
            // and amount follow.
            intencion_->descripcion = descripcion;
            intencion_->monto = monto;
            ejecutar(crear(*intencion_), true);
        });
}

// Any error other than a refusal keeps the intent.
void EscrituraDeFormulario::fallo(std::exception_ptr error) {
    if (resultado_incierto::esRechazo(error)) intencion_.reset();
}
