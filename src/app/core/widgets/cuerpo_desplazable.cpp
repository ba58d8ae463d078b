/*
 * Wraps a form in a scroll area, and brings a chosen widget into sight on a later turn of the
 * event loop.
 */
#include "core/widgets/cuerpo_desplazable.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

namespace cuerpo_desplazable {

QScrollArea *envolver(QWidget *cuerpo) {
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("cuerpoDesplazable"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(cuerpo);
    return scroll;
}

void mostrar(QWidget *w, int margen) {
    if (!w) return;
    // `w` is the timer's context: destroying it first cancels the call, so the captured pointer is
    // valid whenever this runs.
    QTimer::singleShot(0, w, [w, margen] {
        // A row just made or a list just shown may still move: its layouts go first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Those layouts may have left it hidden, with no place to scroll to.
        if (!w->isVisible()) return;
        for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
            if (auto *scroll = qobject_cast<QScrollArea *>(p)) scroll->ensureWidgetVisible(w, 0, margen);
    });
}

} // namespace cuerpo_desplazable
