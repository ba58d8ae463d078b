/*
 * Starts a detached fetch in the constructor and reveals the widget when the picture comes. The
 * coroutine and its callback hold the widget through a QPointer, since it can be destroyed while
 * the fetch is still running.
 */
#include "core/widgets/imagen_remota.h"

#include "core/async/tasks.h"
#include "core/network/image_fetcher.h"

#include <QDebug>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

async::Task<void> traerImagenRemota(QUrl url, QPointer<ImagenRemota> destino, std::function<void(QImage)> listo) {
    QImage imagen;
    try {
        imagen = co_await image_fetcher::fetch(url);
    } catch (const std::exception &e) {
        qDebug().noquote() << "No se pudo cargar la imagen:" << e.what();
    }
    // A failed fetch leaves the image null, so it ends here with nothing but a debug line, and the
    // widget stays hidden.
    if (destino && !imagen.isNull()) listo(std::move(imagen));
}

} // namespace

ImagenRemota::ImagenRemota(const QString &url, int alto, QWidget *parent) : QWidget(parent), alto_(alto) {
    setObjectName(QStringLiteral("imagen"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    hide();
    QPointer<ImagenRemota> self(this);
    async::detach(traerImagenRemota(QUrl(url), self, [self](QImage imagen) {
        if (self) self->mostrar(std::move(imagen));
    }));
}

void ImagenRemota::mostrar(QImage imagen) {
    imagen_ = std::move(imagen);
    setFixedHeight(alto_);
    show();
    updateGeometry();
    update();
}

QSize ImagenRemota::sizeHint() const {
    if (imagen_.isNull() || imagen_.height() == 0) return QSize(0, alto_);
    // At a height of 160, an 800 by 400 picture asks for a width of 320.
    return QSize(qRound(double(imagen_.width()) * alto_ / imagen_.height()), alto_);
}

void ImagenRemota::paintEvent(QPaintEvent *) {
    if (imagen_.isNull()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // With less width than the hint, both sides shrink: that 800 by 400 picture in a width of 200
    // is drawn 200 by 100, from the top left corner.
    QSizeF tamano = QSizeF(imagen_.size()).scaled(QSizeF(width(), alto_), Qt::KeepAspectRatio);
    const QRectF destino(0, 0, tamano.width(), tamano.height());
    QPainterPath recorte;
    recorte.addRoundedRect(destino, 12, 12);
    p.setClipPath(recorte);
    p.drawImage(destino, imagen_);
}
