/*
 * Paints a filled disc with an optional centred white text, which is either an icon glyph or a
 * letter. The two text setters share the same three fields, so the last one called wins, and
 * esIcono_ tells paintEvent which font to use.
 */
#include "core/widgets/insignia_redonda.h"

#include "core/widgets/material_icons.h"

#include <QPainter>

InsigniaRedonda::InsigniaRedonda(int diametro, const QColor &color, QWidget *parent)
    : QWidget(parent), color_(color) {
    setFixedSize(diametro, diametro);
}

void InsigniaRedonda::setColor(const QColor &color) {
    if (color == color_) return;
    color_ = color;
    update();
}

void InsigniaRedonda::setIcono(const QString &icono, int pixelSize) {
    texto_ = material_icons::glyph(icono);
    tamTexto_ = pixelSize;
    esIcono_ = true;
    update();
}

void InsigniaRedonda::setLetra(const QString &letra, int pixelSize) {
    texto_ = letra;
    tamTexto_ = pixelSize;
    esIcono_ = false;
    update();
}

void InsigniaRedonda::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color_);
    p.drawEllipse(rect());
    // With no text, or an icon name that gave an empty glyph, the plain disc remains. This also
    // returns before the initial size of 0 can reach setPixelSize().
    if (texto_.isEmpty()) return;
    if (esIcono_) {
        p.setFont(material_icons::font(tamTexto_));
    } else {
        QFont f = font();
        f.setPixelSize(tamTexto_);
        f.setBold(true);
        p.setFont(f);
    }
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, texto_);
}
