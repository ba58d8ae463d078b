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

#include <cmath>

namespace imagen_escalada {

// Decodes `recurso` with the reader its suffix names (PNG and the other formats Qt reads
// itself): without this, Qt loads every image-format plugin to ask whether one claims it.
inline QImage leer(const QString &recurso) {
    QImageReader lector(recurso, QFileInfo(recurso).suffix().toLatin1());
    lector.setAutoDetectImageFormat(false);
    return lector.read();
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
        const QImage original = leer(recurso);
        if (original.isNull()) return;
        escalada = QPixmap::fromImage(original.scaled(pixeles, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        QPixmapCache::insert(clave, escalada);
    }
    p.drawPixmap(destino, escalada, QRectF(escalada.rect()));
}

} // namespace imagen_escalada
