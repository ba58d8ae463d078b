#pragma once

// Voiding a document from its detail page: the "Anular ..." dialog asks for the reason, then
// the request runs with the page busy; a failure shows "No se pudo anular: " and its reason.
//
//   anulacion_con_motivo::pedir(
//       this, {.titulo = QStringLiteral("Anular compra"), .ocupada = &anulando_, .consumer = consumer_,
//              .enviar = anulacion_con_motivo::porRepositorio(consumer_, comprasRepositoryProvider, id,
//                                                             escrituras_de_compras::anularCompra),
//              .hecho = QStringLiteral("Compra anulada")});

#include "core/async/tasks.h"
#include "core/state/consumer.h"

#include <QString>

#include <functional>

class QWidget;

namespace anulacion_con_motivo {

struct Anulacion {
    QString titulo;                                      // the dialog's title
    bool *ocupada = nullptr;                             // the page's busy flag
    state::Consumer *consumer = nullptr;                 // redraws the page when the flag changes
    std::function<async::Task<void>(QString)> enviar;    // the write, given the reason
    QString hecho;                                       // the message after success; none when empty
};

// Opens the dialog over `pagina` unless it is busy; a reason given while it is still there and
// idle starts the void.
void pedir(QWidget *pagina, Anulacion anulacion);

// The write `anular(repositorio, id, motivo)` of a controller, with the repository `proveedor`
// gives, read through `consumer` when it runs.
template <typename Proveedor, typename Anular>
std::function<async::Task<void>(QString)> porRepositorio(state::Consumer *consumer, const Proveedor &proveedor,
                                                         QString id, Anular anular) {
    return [consumer, &proveedor, id, anular](QString motivo) { return anular(consumer->read(proveedor), id, motivo); };
}

} // namespace anulacion_con_motivo
