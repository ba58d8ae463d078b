#pragma once

// The charge of the sale being rung up, kept beside the cart for the session: the sale id
// made at the first attempt to record it and the result of its Point charge. Leaving the point
// of sale and coming back keeps them, so a retry after an approved card charge sends that
// charge and that sale id again, never a second charge. Forgotten when a sale is recorded or
// the cart becomes empty.
//
//   auto enCurso = consumer->read(venta_en_curso::ventaEnCursoProvider.notifier());
//   const QString id = enCurso->ventaId();               // made once, then the same

#include "core/state/state.h"
#include "models/cliente_model.h"

#include <optional>

struct VentaEnCurso {
    std::optional<QString> ventaId;
    // The Point charge dialog's result: the payment-intent id, or "manual".
    std::optional<QString> mpOrderId;
    // The customer of the sale when its Point charge was approved.
    std::optional<ClienteModel> cliente;

    // A card was charged on a Point terminal for this sale: its lines and customer must stay.
    bool cobroPointAprobado() const;
    // The intent id to send with the sale: none without one or for "manual".
    std::optional<QString> mpOrderIdParaEnviar() const;

    bool operator==(const VentaEnCurso &) const = default;
};

class VentaEnCursoNotifier : public state::Notifier<VentaEnCurso> {
public:
    VentaEnCurso build() override;

    // The sale id: made (a random UUID) at the first call, the same until forgotten.
    QString ventaId();
    void guardarCobroPoint(QString resultado, std::optional<ClienteModel> cliente);
    void limpiar();
};

namespace venta_en_curso {

extern const state::NotifierProvider<VentaEnCursoNotifier> ventaEnCursoProvider;

} // namespace venta_en_curso
