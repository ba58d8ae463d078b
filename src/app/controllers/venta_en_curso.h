#pragma once

// The charge of the sale being rung up, kept beside the cart for the session: the sale id
// made at the first attempt to record it and the result of its Point charge. Leaving the point
// of sale and coming back keeps them, so a retry after an approved card charge sends that
// charge and that sale id again, never a second charge. Forgotten when a sale is recorded or
// the cart becomes empty. A sale handed to POST "/ventas" (any method) is kept with what it
// sends until its outcome is known, and a charge that holds money on a card is kept too: both
// in a file of the business (cobro_guardado) with the lines, written before the request
// leaves, so they come back in the next run. While a sale is being sent, is kept or a card
// charge is held, articles scanned on a paired phone are kept aside and join the cart when
// that ends.
//
//   auto enCurso = consumer->read(venta_en_curso::ventaEnCursoProvider.notifier());
//   const QString id = enCurso->ventaId();               // made once, then the same

#include "core/state/state.h"
#include "models/articulo_model.h"
#include "models/cliente_model.h"
#include "models/intento_point.h"
#include "models/nueva_venta.h"

#include <optional>
#include <vector>

struct VentaEnCurso {
    std::optional<QString> ventaId;
    // The Point charge dialog's result: the payment-intent id, or "manual".
    std::optional<QString> mpOrderId;
    // The customer of the sale when its Point charge was approved.
    std::optional<ClienteModel> cliente;
    // What the card was charged, in cents, when its Point charge was approved.
    std::optional<qint64> montoCobrado;
    // A Point payment intent whose outcome is not known yet: looked up before any other charge.
    std::optional<IntentoPoint> intentoPoint;
    // Scanned while the cart could not change; added once it can.
    std::vector<ArticuloModel> apartados;
    // The sale as handed to POST "/ventas" while its outcome is not known: being sent, or sent
    // and answered with nothing that settles it (or the run ended meanwhile). Sent again as it is.
    std::optional<NuevaVenta> envio;

    // A card was charged on a Point terminal for this sale: its lines and customer must stay.
    bool cobroPointAprobado() const;
    // Money is or may be on the card: an approved charge or an intent of unknown outcome.
    bool cobroRetenido() const;
    // The intent id to send with the sale: none without one or for "manual".
    std::optional<QString> mpOrderIdParaEnviar() const;
    // What must outlive the run: a sale of unknown outcome or money on a card.
    bool guardada() const;

    bool operator==(const VentaEnCurso &) const = default;
};

class VentaEnCursoNotifier : public state::Notifier<VentaEnCurso> {
public:
    VentaEnCurso build() override;

    // The sale id: made (a random UUID) at the first call, the same until forgotten.
    QString ventaId();
    void guardarCobroPoint(QString resultado, std::optional<ClienteModel> cliente, std::optional<qint64> monto = {});
    // The intent of unknown outcome and the customer it is charged for; none once it is known.
    void guardarIntentoPoint(std::optional<IntentoPoint> intento, std::optional<ClienteModel> cliente);
    // The customer the sale is rung up for, kept with it when it is sent.
    void guardarCliente(std::optional<ClienteModel> cliente);
    // The sale is about to be sent: kept on disk with its lines before this returns; false when
    // the file could not be written (the state keeps it all the same).
    bool enviando(NuevaVenta venta);
    // The service refused the sale: nothing of it is kept as sent (the card charge stays).
    void envioRechazado();
    // Forgets the sale id, the charge and the sale sent; the articles kept aside stay.
    void limpiar();

    // The cart cannot change now: a sale is being sent or kept, or a card charge is held or unknown.
    bool carritoBloqueado();
    // One unit of the article into the cart, or kept aside while the cart cannot change.
    enum class Agregado { alCarrito, apartado, rechazado };
    Agregado agregarOApartar(const ArticuloModel &articulo);
    // Adds the articles kept aside to the cart, when it can change again.
    void soltarApartados();

private:
    // False when the file had to change and could not be written.
    bool cambiar(VentaEnCurso nuevo);

    std::optional<QString> archivo_; // where a kept sale or a held charge outlives the run
};

namespace venta_en_curso {

extern const state::NotifierProvider<VentaEnCursoNotifier> ventaEnCursoProvider;

} // namespace venta_en_curso
