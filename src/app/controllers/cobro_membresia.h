#pragma once

// The charge of a membership being assigned, per member, kept for the session and, while it
// holds money on a card or its outcome is unknown, in a file of the business: the assignment id
// made at the first attempt, the plan and method charged and the Point charge, or its intent of
// unknown outcome. Leaving "Asignar servicio" (or the program) and coming back resends the same
// id with the same charge, or looks the intent up first, never a second card charge. Forgotten
// once the service records the membership.
//
//   auto cobros = container.read(cobro_membresia::cobrosMembresiaProvider.notifier());
//   cobros->guardar(socioId, cobro);   ...   cobros->olvidar(socioId);

#include "core/state/state.h"
#include "models/intento_point.h"

#include <QString>

#include <map>
#include <optional>

struct CobroMembresia {
    std::optional<QString> socioNombre; // to name the member where the charge is announced
    std::optional<QString> asignacionId;
    std::optional<QString> servicioId;
    QString formaPago;
    std::optional<QString> ordenId; // the Point charge's intent id, or "manual"
    bool sinRespuesta = false;      // an attempt got no answer: the service may hold it
    // An attempt is awaiting its answer: on disk as one with no answer, which is what it is to
    // a run that ends before the answer comes.
    bool enviando = false;
    // A Point payment intent whose outcome is not known yet: looked up before any other charge.
    std::optional<IntentoPoint> intentoPoint;

    // The plan and the method can no longer change.
    bool retenido() const { return ordenId.has_value() || sinRespuesta || enviando || intentoPoint.has_value(); }
    bool operator==(const CobroMembresia &) const = default;
};

class CobrosMembresiaNotifier : public state::Notifier<std::map<QString, CobroMembresia>> {
public:
    std::map<QString, CobroMembresia> build() override;

    std::optional<CobroMembresia> de(const QString &socioId) const;
    void guardar(const QString &socioId, CobroMembresia cobro);
    void olvidar(const QString &socioId);

private:
    void cambiar(std::map<QString, CobroMembresia> nuevo);

    std::optional<QString> archivo_;
};

namespace cobro_membresia {

extern const state::NotifierProvider<CobrosMembresiaNotifier> cobrosMembresiaProvider;

} // namespace cobro_membresia
