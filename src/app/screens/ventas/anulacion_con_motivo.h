#pragma once

// Voiding a document from its detail page: the "Anular ..." dialog asks for the reason, then
// the request runs with the page busy; a failure shows "No se pudo anular: " and its reason.
//
//   anulacion_con_motivo::pedir(
//       this, {.titulo = QStringLiteral("Anular compra"), .ocupada = &anulando_, .consumer = consumer_,
//              .enviar = anulacion_con_motivo::porRepositorio(consumer_, comprasRepositoryProvider, id),
//              .escritura = Escritura::compraAnulada, .claves = {.compra = id},
//              .hecho = QStringLiteral("Compra anulada")});

#include "controllers/mapa_de_escrituras.h"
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
    std::function<async::Task<void>(QString)> enviar;    // the request, given the reason
    mapa_de_escrituras::Escritura escritura;             // what is read again after it, page or not
    mapa_de_escrituras::Claves claves;
    QString hecho;                                       // the message after success; none when empty
};

// Opens the dialog over `pagina` unless it is busy; a reason given while it is still there and
// idle starts the void.
void pedir(QWidget *pagina, Anulacion anulacion);

// The request's answer is not needed.
template <typename T> async::Task<void> sinValor(async::Task<T> pedido) {
    co_await std::move(pedido);
}

// `anular(id, motivo)` of the repository `proveedor` gives, read through `consumer` when it runs.
template <typename Proveedor>
std::function<async::Task<void>(QString)> porRepositorio(state::Consumer *consumer, const Proveedor &proveedor,
                                                         QString id) {
    return [consumer, &proveedor, id](QString motivo) {
        return sinValor(consumer->read(proveedor)->anular(id, motivo));
    };
}

} // namespace anulacion_con_motivo
