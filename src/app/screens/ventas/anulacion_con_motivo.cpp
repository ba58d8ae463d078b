/*
 * Asks for a reason in a dialog and then runs the caller's write with the page marked busy. pedir
 * opens the dialog and checks its answer; anularConMotivo sends the request, shows the outcome and
 * clears the flag. The flag and the consumer are borrowed from the page, so they are used after a
 * wait only while the page exists.
 */
#include "screens/ventas/anulacion_con_motivo.h"

#include "core/network/validation_errors.h"
#include "core/widgets/snack_bar.h"
#include "screens/ventas/anular_venta_dialog.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace anulacion_con_motivo {

namespace {

void marcarOcupada(const Anulacion &anulacion, bool ocupada) {
    *anulacion.ocupada = ocupada;
    anulacion.consumer->renderNow();
}

async::Task<void> anularConMotivo(QPointer<QWidget> pagina, Anulacion anulacion, QString motivo) {
    marcarOcupada(anulacion, true);
    std::exception_ptr error;
    try {
        auto pedido = anulacion.enviar(motivo);
        co_await std::move(pedido);
    } catch (...) {
        error = std::current_exception();
    }
    // Once the page is gone, the flag and consumer pointers may dangle, so nothing below may run.
    if (!pagina) co_return;
    if (error)
        snack_bar::show(pagina, QStringLiteral("No se pudo anular: ") + ValidationErrors::messageOf(error));
    else if (!anulacion.hecho.isEmpty())
        snack_bar::show(pagina, anulacion.hecho);
    marcarOcupada(anulacion, false);
}

} // namespace

void pedir(QWidget *pagina, Anulacion anulacion) {
    if (*anulacion.ocupada) return;
    const QString titulo = anulacion.titulo;
    QPointer<QWidget> viva(pagina);
    AnularVentaDialog::abrir(
        pagina,
        [viva, anulacion = std::move(anulacion)](std::optional<QString> motivo) {
            // Checked again because the page may have closed or become busy while the dialog was
            // open. A cancelled dialog gives no reason and a blank one gives an empty text;
            // neither sends anything.
            if (!viva || *anulacion.ocupada || !motivo || motivo->isEmpty()) return;
            async::detach(anularConMotivo(viva, anulacion, *motivo));
        },
        titulo);
}

} // namespace anulacion_con_motivo
