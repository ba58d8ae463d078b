#pragma once

// The writes of unknown outcome of one business, kept in a file of its own beside its local
// database until an answer settles each one: quitting or a crash forgets none of them, so the
// write can be sent again under its own id (the service records it once) instead of being
// made anew. Written whole and atomically on every change.
//
//   GuardaDeEscrituras guarda(directorio + "/escrituras_inciertas.json");
//   guarda.guardar(escritura);                      // its outcome is unknown
//   if (auto p = guarda.pendiente("pagoDeCliente", clienteId)) ...
//   guarda.olvidar(id);                             // settled

#include "core/offline/escritura_incierta.h"

#include <optional>
#include <vector>

class GuardaDeEscrituras {
public:
    // Reads `archivo` when it exists; none keeps the writes in memory only. A file that cannot
    // be read is set aside under another name, never overwritten.
    explicit GuardaDeEscrituras(std::optional<QString> archivo = std::nullopt);

    // Oldest first.
    const std::vector<EscrituraIncierta> &todas() const { return escrituras_; }
    // The oldest one kept of `tipo` on `registroId`.
    std::optional<EscrituraIncierta> pendiente(const QString &tipo, const QString &registroId) const;

    bool contiene(const QString &id) const;
    // The files that could not be read and were set aside in this run, by the name they now have.
    const std::vector<QString> &apartados() const { return apartados_; }

    // Keeps `escritura`; one with its id already kept is replaced where it stands.
    void guardar(EscrituraIncierta escritura);
    // An answer settled it.
    void olvidar(const QString &id);
    // The record's own state settled every one of `tipo` on it (a document already converted).
    void olvidarDe(const QString &tipo, const QString &registroId);

private:
    void escribir() const;

    std::optional<QString> archivo_;
    std::vector<EscrituraIncierta> escrituras_;
    std::vector<QString> apartados_;
};
