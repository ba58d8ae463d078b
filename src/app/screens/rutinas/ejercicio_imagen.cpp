/*
 * Draws an exercise's picture, or a placeholder when there is none. The constructor picks the
 * source: an asset is loaded at once, an own exercise's picture is followed through a consumer,
 * and anything else goes straight to the placeholder. Each outcome is recorded in muestra_, which
 * paintEvent() uses to decide what to draw, while the spinner is a child widget shown only during
 * loading.
 */
#include "screens/rutinas/ejercicio_imagen.h"

#include "core/state/state.h"
#include "core/widgets/busy_spinner.h"
#include "core/widgets/material_icons.h"
#include "core/theme/palette.h"
#include "providers/rutinas_providers.h"

#include <QPainter>
#include <QPainterPath>

EjercicioImagen::EjercicioImagen(Opciones opciones, QWidget *parent) : QWidget(parent), opciones_(std::move(opciones)) {
    setFixedHeight(opciones_.alto);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    spinner_ = new BusySpinner(palette::primary, 20, 1.5, this);
    spinner_->hide();
    if (opciones_.asset) {
        QImage foto(QStringLiteral(":/") + *opciones_.asset);
        if (foto.isNull())
            sinFoto();
        else
            mostrarFoto(std::move(foto));
    } else if (opciones_.ejercicioId && opciones_.tieneImagen) {
        consumer_ = new state::Consumer(this, [this] { render(); });
        consumer_->renderNow();
    } else {
        sinFoto();
    }
}

// One and a half times as wide as high: the default height of 64 gives 96 by 64.
QSize EjercicioImagen::sizeHint() const { return QSize(opciones_.alto * 3 / 2, opciones_.alto); }

// Runs only through consumer_, which exists only when ejercicioId is set, so dereferencing it is
// valid.
void EjercicioImagen::render() {
    const auto estado = consumer_->watch(rutinas_providers::imagenEjercicioProvider(*opciones_.ejercicioId));
    // An error wins over a value when the state carries both. Bytes that do not decode as an image
    // end in the placeholder as well.
    if (const QByteArray *bytes = estado.valueOrNull(); bytes && !estado.hasError()) {
        QImage foto = QImage::fromData(*bytes);
        if (foto.isNull())
            sinFoto();
        else
            mostrarFoto(std::move(foto));
    } else if (estado.hasError()) {
        sinFoto();
    } else {
        // foto_ may still hold an earlier picture here, but paintEvent() goes by muestra_ and does
        // not draw it.
        muestra_ = Muestra::cargando;
        spinner_->show();
        update();
    }
}

void EjercicioImagen::sinFoto() {
    muestra_ = Muestra::sinFoto;
    foto_ = QImage();
    spinner_->hide();
    update();
}

void EjercicioImagen::mostrarFoto(QImage foto) {
    muestra_ = Muestra::foto;
    foto_ = std::move(foto);
    spinner_->hide();
    update();
}

void EjercicioImagen::resizeEvent(QResizeEvent *) {
    // The spinner is in no layout, so it has to be centred by hand at every change of size.
    spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
}

void EjercicioImagen::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath marco;
    marco.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(marco, Qt::white);
    // Clipping keeps the picture's corners inside the rounded frame.
    p.setClipPath(marco);
    if (muestra_ == Muestra::foto) {
        // The whole picture is fitted without cropping: a square one in a 96 by 64 box becomes 64
        // by 64 and starts at x = 16, with white on both sides.
        const QSize tamano = foto_.size().scaled(size(), Qt::KeepAspectRatio);
        const QRect destino(QPoint((width() - tamano.width()) / 2, (height() - tamano.height()) / 2), tamano);
        p.drawImage(destino, foto_);
    } else if (muestra_ == Muestra::sinFoto) {
        const int lado = qRound(opciones_.alto * 0.4);
        p.setFont(material_icons::font(lado));
        p.setPen(palette::hairline);
        p.drawText(rect(), Qt::AlignCenter, material_icons::glyph(QStringLiteral("fitness_center")));
    }
}
