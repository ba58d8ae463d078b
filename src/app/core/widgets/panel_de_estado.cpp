/*
 * Builds a fresh column of icon, title and text, styled from the options, and returns it without a
 * parent. The panel owns its three labels through its layout. The caller must place the panel in a
 * layout or give it a parent, which then owns it.
 */
#include "core/widgets/panel_de_estado.h"

#include "core/theme/palette.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"

#include <QVBoxLayout>

namespace panel_de_estado {

QWidget *crear(const Opciones &opciones) {
    auto *panel = new QWidget;
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(opciones.margenes);
    v->setSpacing(12);
    auto *icono = new PlainLabel;
    icono->setPixmap(material_icons::icon(opciones.icono, opciones.color).pixmap(opciones.tamano, opciones.tamano));
    icono->setAlignment(Qt::AlignCenter);
    auto *titulo = new PlainLabel(opciones.titulo);
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 700; color: %1;").arg(palette::ink.name()));
    auto *texto = new PlainLabel(opciones.texto);
    texto->setAlignment(Qt::AlignCenter);
    texto->setWordWrap(true);
    texto->setProperty("role", QStringLiteral("muted"));
    // Hidden before the panel is ever shown, the label stays out when its parent appears, and the
    // layout gives it neither height nor spacing.
    if (opciones.texto.isEmpty()) texto->hide();
    v->addWidget(icono);
    v->addWidget(titulo);
    v->addWidget(texto);
    return panel;
}

} // namespace panel_de_estado
