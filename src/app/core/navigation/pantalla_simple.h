#pragma once

// The frame of a screen pushed on the navigator: a SimplePage filling the screen, and the
// consumer that draws it and leaves for sign-in when the session ends.
//
//   pantalla_simple::montar(this, QStringLiteral("Detalle de compra"), pagina_, SimplePage::Body::fixed, {anular_});
//   pantalla_simple::consumidor(this, consumer_, [this] { render(); });

#include "core/navigation/simple_page.h"

#include <functional>
#include <initializer_list>

namespace state {
class Consumer;
}

namespace pantalla_simple {

// Fills `pantalla` edge to edge with a SimplePage titled `titulo` over `cuerpo`, with
// `acciones` at the right of its bar in this order. Returns the page.
SimplePage *montar(QWidget *pantalla, const QString &titulo, QWidget *cuerpo,
                   SimplePage::Body tipo = SimplePage::Body::fixed, std::initializer_list<QWidget *> acciones = {});

// Sets `consumer` to a new consumer of `pantalla` (before the first render, which reads it),
// then runs `render` now and after each watched change; on sign-out every page gives way to the
// sign-in page.
void consumidor(QWidget *pantalla, state::Consumer *&consumer, std::function<void()> render);

} // namespace pantalla_simple
