/*
 * Holds the two bodies of the register page, one for an open register and one for none. Each view
 * creates its buttons in its constructor, and only if the user may use them; later changes go
 * through mostrar(), which keeps the widgets. Clicks leave through the callbacks given at
 * construction, so the views send no requests themselves. Both share one helper that turns the
 * name of the running action into busy and disabled buttons.
 */
#include "screens/caja/caja_vistas.h"

#include "core/theme/palette.h"
#include "core/widgets/boton_ocupado.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"
#include "screens/caja/caja_resumen_card.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

// With an empty icon name the button shows text only. `objectName` is more than a label:
// botonesCajaEnCurso() compares it with the name of the running action.
QPushButton *botonCaja(const QString &text, const QString &objectName, const QString &variant, const QString &icon,
                       const QColor &iconColor) {
    auto *b = new QPushButton(text);
    b->setObjectName(objectName);
    b->setProperty("variant", variant);
    if (!icon.isEmpty()) b->setIcon(material_icons::icon(icon, iconColor));
    b->setIconSize(QSize(20, 20));
    b->setMinimumHeight(44);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// "Caja abierta sin conexión": the amber note of a period opened or read without a connection.
QFrame *avisoPendiente() {
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("pendienteSync"));
    // Red, green and blue go into the style as 0 to 255, the opacity as a fraction of about 0.15.
    // The selector names this one frame because labels are QFrames too and would otherwise get the
    // same background and rounded corners.
    const QColor fondo = palette::withOpacity(palette::statusAmber, 0.15);
    card->setStyleSheet(QStringLiteral("QFrame#pendienteSync { background-color: rgba(%1, %2, %3, %4);"
                                       " border-radius: 12px; }")
                            .arg(fondo.red())
                            .arg(fondo.green())
                            .arg(fondo.blue())
                            .arg(fondo.alphaF()));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    auto *icon = new PlainLabel;
    icon->setPixmap(material_icons::icon(QStringLiteral("sync_problem"), palette::statusAmber).pixmap(24, 24));
    auto *text = new PlainLabel(QStringLiteral("Caja abierta sin conexión — se sincroniza sola."));
    text->setWordWrap(true);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    return card;
}

// The button of the running request busy, the others off until it ends.
void botonesCajaEnCurso(std::initializer_list<QPushButton *> botones, const QString &enCurso) {
    for (QPushButton *b : botones) {
        // A view built without permission has no buttons and passes null here.
        if (!b) continue;
        // The busy mark must be set first, since the next line asks for it. With "cerrarCaja"
        // running, that button turns busy and "registrarMovimiento" is disabled; with an empty
        // name no button is busy and both are enabled. The enabled state of a busy button is left
        // to boton_ocupado.
        boton_ocupado::poner(b, b->objectName() == enCurso);
        if (!boton_ocupado::esta(b)) b->setEnabled(enCurso.isEmpty());
    }
}

} // namespace

CajaVistaAbierta::CajaVistaAbierta(const CajaModel &caja, bool puedeActualizar,
                                   std::function<void(const CajaModel &)> onMover,
                                   std::function<void(const CajaModel &)> onCerrar, QWidget *parent)
    : QWidget(parent), caja_(caja) {
    setObjectName(QStringLiteral("contenidoCaja"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(16);
    aviso_ = avisoPendiente();
    v->addWidget(aviso_);
    resumen_ = new CajaResumenCard(caja);
    v->addWidget(resumen_);
    if (puedeActualizar) {
        mover_ = botonCaja(QStringLiteral("Registrar movimiento"), QStringLiteral("registrarMovimiento"),
                           QStringLiteral("outlined"), QStringLiteral("swap_vert"), palette::primary);
        // Passes the member, read at the click, so the callback gets the register last given to
        // mostrar() and not the one the view was built with.
        connect(mover_, &QPushButton::clicked, this, [this, onMover = std::move(onMover)] { onMover(caja_); });
        cerrar_ = botonCaja(QStringLiteral("Cerrar caja"), QStringLiteral("cerrarCaja"), QStringLiteral("filled"),
                            QStringLiteral("lock"), Qt::white);
        connect(cerrar_, &QPushButton::clicked, this, [this, onCerrar = std::move(onCerrar)] { onCerrar(caja_); });
        v->addWidget(mover_);
        v->addWidget(cerrar_);
    }
    // Takes up the spare height, so the card and the buttons stay together at the top.
    v->addStretch(1);
    // Sets the note and the button states for the first display, with no action running.
    mostrar(caja, QString());
}

void CajaVistaAbierta::mostrar(const CajaModel &caja, const QString &enCurso) {
    // Kept as a copy because a click may come long after the caller's reference has ended.
    caja_ = caja;
    aviso_->setVisible(caja.pendienteSync);
    resumen_->mostrar(caja);
    botonesCajaEnCurso({mover_, cerrar_}, enCurso);
}

CajaVistaCerrada::CajaVistaCerrada(bool puedeAbrir, std::function<void()> onAbrir, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("contenidoCaja"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 40, 0, 0);
    v->setSpacing(16);
    auto *icon = new PlainLabel;
    icon->setObjectName(QStringLiteral("iconoSinCaja"));
    icon->setPixmap(material_icons::icon(QStringLiteral("point_of_sale"), palette::muted).pixmap(80, 80));
    icon->setAlignment(Qt::AlignCenter);
    v->addWidget(icon);
    auto *text = new PlainLabel(QStringLiteral("No hay una caja abierta."));
    text->setObjectName(QStringLiteral("sinCaja"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("font-size: 16px;"));
    v->addWidget(text);
    // Without permission the icon and the text stand alone.
    if (puedeAbrir) {
        abrir_ = botonCaja(QStringLiteral("Abrir caja"), QStringLiteral("abrirCaja"), QStringLiteral("filled"), QString(),
                           Qt::white);
        abrir_->setMinimumWidth(200);
        connect(abrir_, &QPushButton::clicked, this, [onAbrir = std::move(onAbrir)] { onAbrir(); });
        // The stretches on both sides keep the button centred at its own width, at least 200
        // pixels, instead of spreading it over the column.
        auto *centro = new QHBoxLayout;
        centro->addStretch(1);
        centro->addWidget(abrir_);
        centro->addStretch(1);
        v->addLayout(centro);
    }
    v->addStretch(1);
}

// Needs only the running action, as this view shows no register data. Without permission the
// single entry is null and is skipped.
void CajaVistaCerrada::mostrar(const QString &enCurso) { botonesCajaEnCurso({abrir_}, enCurso); }
