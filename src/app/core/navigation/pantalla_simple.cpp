/*
 * Builds the common frame of a screen and ties its drawing to a state::Consumer.
 */
#include "core/navigation/pantalla_simple.h"

#include "core/state/state.h"
#include "screens/login/session_guard.h"

#include <QVBoxLayout>

namespace pantalla_simple {

SimplePage *montar(QWidget *pantalla, const QString &titulo, QWidget *cuerpo, SimplePage::Body tipo,
                   std::initializer_list<QWidget *> acciones) {
    auto *page = new SimplePage(titulo, cuerpo, tipo);
    for (QWidget *accion : acciones) page->addAction(accion);
    // Installs the screen's only layout, so call this once per screen; adding the page also makes
    // it the screen's child.
    auto *layout = new QVBoxLayout(pantalla);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    return page;
}

void consumidor(QWidget *pantalla, state::Consumer *&consumer, std::function<void()> render) {
    consumer = new state::Consumer(pantalla, std::move(render));
    // The consumer is assigned before this call because render may already use it.
    consumer->renderNow();
    session_guard::returnToLoginOnSignOut(pantalla, consumer);
}

} // namespace pantalla_simple
