/*
 * Stacks a caption, a control and an optional help text in a new frame, with one helper giving
 * both texts the same look. The layout makes the frame the parent of all it holds, the caller's
 * control included, so the caller has only the returned frame to place.
 */
#include "core/widgets/campo_con_etiqueta.h"

#include "core/widgets/plain_label.h"

#include <QVBoxLayout>

namespace campo_con_etiqueta {

namespace {
PlainLabel *textoChico(const QString &texto) {
    // Created without a parent: envolver's layout adopts it, while ayuda hands it to the caller to
    // place.
    auto *l = new PlainLabel(texto);
    l->setWordWrap(true);
    l->setProperty("role", QStringLiteral("muted"));
    l->setStyleSheet(QStringLiteral("font-size: 12px; padding-left: 12px;"));
    return l;
}
} // namespace

QWidget *envolver(const QString &etiqueta, QWidget *control, const QString &ayudaTexto) {
    auto *marco = new QWidget;
    auto *v = new QVBoxLayout(marco);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    auto *arriba = textoChico(etiqueta);
    arriba->setBuddy(control);
    control->setAccessibleName(etiqueta);
    v->addWidget(arriba);
    v->addWidget(control);
    if (!ayudaTexto.isEmpty()) v->addWidget(textoChico(ayudaTexto));
    return marco;
}

QWidget *ayuda(const QString &texto) { return textoChico(texto); }

} // namespace campo_con_etiqueta
