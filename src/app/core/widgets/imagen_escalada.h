#pragma once

// A picture of the resources at the size it is drawn, decoded and scaled once per size, so
// that a paint handler only copies pixels.

#include <QFileInfo>
#include <QImageReader>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <cmath>

namespace imagen_escalada {

// Decodes `recurso` with the reader its suffix names (PNG and the other formats Qt reads
// itself): without this, Qt loads every image-format plugin to ask whether one claims it.
inline QImage leer(const QString &recurso) {
    QImageReader lector(recurso, QFileInfo(recurso).suffix().toLatin1());
    lector.setAutoDetectImageFormat(false);
    return lector.read();
}

// The copy of `recurso` to decode for a picture `pixeles` large: the smallest of the reduced
// copies kept beside it (`logo_64.png` for `logo.png`) that is at least that large, else the
// original. Decoding and reducing the full-size original costs the first frame milliseconds.
inline QString fuentePara(const QString &recurso, QSize pixeles) {
    const int lado = std::max(pixeles.width(), pixeles.height());
    const qsizetype punto = recurso.lastIndexOf(QLatin1Char('.'));
    for (const int tam : {32, 64, 128, 256}) {
        if (tam < lado || punto < 0) continue;
        const QString copia = recurso.left(punto) + QLatin1Char('_') + QString::number(tam) + recurso.mid(punto);
        if (QFileInfo::exists(copia)) return copia;
    }
    return recurso;
}

// Draws the resource picture `recurso` filling `destino` (logical units of `p`), from a copy
// scaled once to the device pixels it covers.
inline void dibujar(QPainter &p, const QRectF &destino, const QString &recurso) {
    const qreal escala = std::hypot(p.worldTransform().m11(), p.worldTransform().m12()) *
                         (p.device() ? p.device()->devicePixelRatioF() : 1.0);
    const QSize pixeles = (destino.size() * escala).toSize().expandedTo(QSize(1, 1));
    const QString clave = QStringLiteral("imagen_escalada:%1:%2x%3").arg(recurso).arg(pixeles.width()).arg(pixeles.height());
    QPixmap escalada;
    if (!QPixmapCache::find(clave, &escalada)) {
        const QImage original = leer(fuentePara(recurso, pixeles));
        if (original.isNull()) return;
        escalada = QPixmap::fromImage(original.scaled(pixeles, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        QPixmapCache::insert(clave, escalada);
    }
    p.drawPixmap(destino, escalada, QRectF(escalada.rect()));
}

} // namespace imagen_escalada
