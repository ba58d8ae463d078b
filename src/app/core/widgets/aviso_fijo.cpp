/*
 * Builds a row of icon, wrapping text, action button and close button inside a frame tinted with
 * the amber status colour. The constructor wires both buttons: the action's callback moves into
 * its click handler, which leaves the frame in place, while the close handler hides the frame,
 * emits descartado() and then schedules deletion. The text lives only in its label, so texto()
 * reads it back from there.
 */
#include "core/widgets/aviso_fijo.h"

#include "core/theme/palette.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

AvisoFijo::AvisoFijo(const QString &icono, const QString &texto, snack_bar::Accion accion, QWidget *parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("avisoFijo"));
    const QColor fondo = palette::withOpacity(palette::statusAmber, 0.18);
    // The selector carries the object name because QLabel is itself a QFrame: a bare QFrame rule
    // would draw the border around the labels too. HexArgb keeps the alpha that a plain name()
    // drops.
    setStyleSheet(QStringLiteral("QFrame#avisoFijo { background: %1; border: 1px solid %2; border-radius: 12px; }")
                      .arg(fondo.name(QColor::HexArgb), palette::statusAmber.name()));
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(16, 8, 8, 8);
    h->setSpacing(12);
    auto *imagen = new QLabel;
    imagen->setPixmap(material_icons::icon(icono, palette::statusAmber).pixmap(22, 22));
    auto *etiqueta = new PlainLabel(texto);
    etiqueta->setObjectName(QStringLiteral("textoAviso"));
    etiqueta->setWordWrap(true);
    etiqueta->setStyleSheet(QStringLiteral("font-weight: 600;"));
    accion_ = new QPushButton(accion.etiqueta);
    accion_->setObjectName(QStringLiteral("accionAviso"));
    accion_->setProperty("variant", QStringLiteral("text"));
    accion_->setCursor(Qt::PointingHandCursor);
    // Hidden, not left out, so accion() still returns a button.
    if (accion.etiqueta.isEmpty()) accion_->hide();
    connect(accion_, &QPushButton::clicked, this, [alTocar = std::move(accion.alTocar)] {
        if (alTocar) alTocar();
    });
    descartar_ = new IconButton(QStringLiteral("close"), palette::muted, QStringLiteral("Cerrar"), 20);
    descartar_->setObjectName(QStringLiteral("descartarAviso"));
    connect(descartar_, &QAbstractButton::clicked, this, [this] {
        hide();
        emit descartado();
        // Deferred because the click is still being delivered by a child of this frame.
        deleteLater();
    });
    h->addWidget(imagen, 0, Qt::AlignVCenter);
    h->addWidget(etiqueta, 1);
    h->addWidget(accion_, 0, Qt::AlignVCenter);
    h->addWidget(descartar_, 0, Qt::AlignVCenter);
}

QString AvisoFijo::texto() const { return findChild<QLabel *>(QStringLiteral("textoAviso"))->text(); }
