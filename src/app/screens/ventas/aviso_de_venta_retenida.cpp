/*
 * Decides the lock notice from the sale in progress and two flags, keeping no state of its own.
 * The checks run in order and the first match returns, so a sale already sent takes precedence
 * over anything its Point charge would say. An empty Aviso, with visible false, means the sale can
 * still be edited.
 */
#include "screens/ventas/aviso_de_venta_retenida.h"

namespace aviso_de_venta_retenida {

Aviso de(const VentaEnCurso &enCurso, bool enviando, bool siguiendoCobroPoint) {
    // Both conditions matter: enviando alone may concern another sale. Neither way out is offered
    // here, because the answer is still awaited.
    if (enCurso.envio && enviando)
        return {.visible = true,
                .texto = QStringLiteral("Esta venta se está enviando: esperá la respuesta del servidor. Mientras tanto no "
                                        "se pueden cambiar los artículos, el cliente ni la forma de pago.")};
    // Reached only when nothing is being sent, so the outcome is unknown and reenviar opens both
    // ways out.
    if (enCurso.envio)
        return {.visible = true,
                .texto = QStringLiteral("No sabemos si esta venta se registró: se envió y el servidor no la confirmó. "
                                        "Enviala de nuevo (no se registra dos veces) o guardala sin conexión para que se "
                                        "envíe al sincronizar. Hasta entonces no se pueden cambiar los artículos, el "
                                        "cliente ni la forma de pago."),
                .reenviar = true};
    // Behind an open charge dialog the dialog tells how the charge goes: nothing is unknown yet.
    if (!enCurso.cobroRetenido() || siguiendoCobroPoint) return {};
    // The approved and the unknown charge differ in their text only; vaciar is set for both.
    return {.visible = true,
            .texto = enCurso.cobroPointAprobado()
                         ? QStringLiteral("El cobro con Point de esta venta ya se aprobó: no se pueden cambiar los "
                                          "artículos, el cliente ni la forma de pago. Tocá Cobrar para registrarla.")
                         : QStringLiteral("No sabemos cómo terminó el cobro con Point de esta venta: tocá Cobrar para "
                                          "consultarlo. Hasta saberlo no se pueden cambiar los artículos, el cliente ni "
                                          "la forma de pago."),
            .vaciar = true};
}

} // namespace aviso_de_venta_retenida
