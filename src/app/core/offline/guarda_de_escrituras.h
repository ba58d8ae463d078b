#pragma once

// The writes that move money or stock of one business whose outcome is not known yet, kept in
// a file of their own beside its local database: each one is written there before its request
// leaves, and removed once an answer settles it. Quitting or a crash mid-request forgets none
// of them, so the write can be sent again under its own id (the service records it once)
// instead of being made anew. Written whole and atomically (flushed to disk) on every change.
//
//   GuardaDeEscrituras guarda(directorio + "/escrituras_inciertas.json");
//   guarda.enviar(escritura);                       // on disk before the request leaves
//   guarda.sinRespuesta(id);                        // no answer settled it: of unknown outcome
//   guarda.olvidar(id);                             // settled
//   if (auto p = guarda.pendiente("pagoDeCliente", clienteId)) ...

#include "core/offline/escritura_incierta.h"

#include <QSet>

#include <optional>
#include <vector>

class GuardaDeEscrituras {
public:
    // Reads `archivo` when it exists; none keeps the writes in memory only. A file that cannot
    // be read whole is set aside under another name, never overwritten, and what could be read
    // of it is kept.
    explicit GuardaDeEscrituras(std::optional<QString> archivo = std::nullopt);

    // The writes of unknown outcome, oldest first: not those this run is sending now.
    std::vector<EscrituraIncierta> todas() const;
    // The oldest one of unknown outcome of `tipo` on `registroId`.
    std::optional<EscrituraIncierta> pendiente(const QString &tipo, const QString &registroId) const;
    // The one of `tipo` on `registroId` this run is sending now.
    std::optional<EscrituraIncierta> enviandose(const QString &tipo, const QString &registroId) const;

    bool contiene(const QString &id) const;
    // The files that could not be read and were set aside in this run, by the name they now have.
    const std::vector<QString> &apartados() const { return apartados_; }

    // Keeps `escritura` as being sent by this run, on disk before it returns; throws when it
    // cannot be written (the write must not leave then).
    void enviar(EscrituraIncierta escritura);
    // Its request ended without an answer that settles it: kept, of unknown outcome.
    void sinRespuesta(const QString &id);
    // Keeps `escritura` of unknown outcome; one with its id already kept is replaced where it stands.
    void guardar(EscrituraIncierta escritura);
    // An answer settled it.
    void olvidar(const QString &id);
    // The record's own state settled every one of `tipo` on it (a document already converted).
    void olvidarDe(const QString &tipo, const QString &registroId);

private:
    // Replaces the one with its id where it stands, or adds it last; false when nothing changed.
    bool poner(EscrituraIncierta escritura);
    bool escribir() const;

    std::optional<QString> archivo_;
    std::vector<EscrituraIncierta> escrituras_;
    QSet<QString> enviandose_; // ids whose request this run is awaiting
    std::vector<QString> apartados_;
};
