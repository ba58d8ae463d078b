#pragma once

// Voiding a document from its detail page: the "Anular ..." dialog asks for the reason, then
// the request runs with the page busy; a failure shows "No se pudo anular: " and its reason.
//
//   anulacion_con_motivo::pedir(this, {.titulo = QStringLiteral("Anular compra"),
//                                      .ocupada = [this] { return anulando_; },
//                                      .marcarOcupada = [this](bool o) { anulando_ = o; consumer_->renderNow(); },
//                                      .enviar = [this, id](QString motivo) { return anulacion_con_motivo::sinValor(...); },
//                                      .alAnular = [id] { ...invalidate... },
//                                      .hecho = QStringLiteral("Compra anulada")});

#include "core/async/tasks.h"

#include <QString>

#include <functional>

class QWidget;

namespace anulacion_con_motivo {

struct Anulacion {
    QString titulo;                                      // the dialog's title
    std::function<bool()> ocupada;                       // whether a write of the page runs
    std::function<void(bool)> marcarOcupada;             // sets the page's busy state and redraws it
    std::function<async::Task<void>(QString)> enviar;    // the request, given the reason
    std::function<void()> alAnular;                      // after success, also when the page is gone
    QString hecho;                                       // the message after success; none when empty
};

// Opens the dialog over `pagina` unless it is busy; a reason given while it is still there and
// idle starts the void.
void pedir(QWidget *pagina, Anulacion anulacion);

// The request's answer is not needed.
template <typename T> async::Task<void> sinValor(async::Task<T> pedido) {
    co_await std::move(pedido);
}

} // namespace anulacion_con_motivo
