/*
 * Shows an optional date kept as text and lets the user pick or clear it. Changes go through
 * setValor(), which stores the text and updates the box, so value and display stay together. A
 * click leads from mouseReleaseEvent() to elegir(), which opens the picker on diaInicial() and
 * brings the chosen day back to setValor().
 */
#include "screens/socios/campo_fecha.h"

#include "core/async/timers.h"
#include "core/theme/palette.h"
#include "core/widgets/date_picker.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"
#include "screens/socios/fecha_de_socio.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

CampoFecha::CampoFecha(const QString &etiqueta, std::optional<QString> valor, QDate primera, QDate ultima,
                       QWidget *parent)
    : QWidget(parent), primera_(primera), ultima_(ultima) {
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(etiqueta);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    auto *label = new PlainLabel(etiqueta);
    label->setProperty("role", QStringLiteral("muted"));
    label->setStyleSheet(QStringLiteral("font-size: 12px; padding-left: 12px;"));
    v->addWidget(label);
    auto *caja = new QFrame;
    caja->setObjectName(QStringLiteral("cajaFecha"));
    caja->setStyleSheet(QStringLiteral("QFrame#cajaFecha { background: white; border: 1px solid %1; border-radius: 8px; }")
                            .arg(palette::hairline.name()));
    caja->setMinimumHeight(48);
    auto *fila = new QHBoxLayout(caja);
    fila->setContentsMargins(12, 4, 8, 4);
    texto_ = new PlainLabel;
    texto_->setObjectName(QStringLiteral("valorFecha"));
    texto_->setStyleSheet(QStringLiteral("font-size: 15px;"));
    fila->addWidget(texto_, 1);
    calendario_ = new PlainLabel;
    calendario_->setPixmap(material_icons::icon(QStringLiteral("calendar_today"), palette::muted).pixmap(22, 22));
    fila->addWidget(calendario_);
    quitar_ = new IconButton(QStringLiteral("clear"), palette::muted, QStringLiteral("Quitar fecha"), 20);
    quitar_->setObjectName(QStringLiteral("quitarFecha"));
    connect(quitar_, &QAbstractButton::clicked, this, [this] { setValor(std::nullopt); });
    fila->addWidget(quitar_);
    v->addWidget(caja);
    // Comes last because setValor() touches texto_, calendario_ and quitar_.
    setValor(std::move(valor));
}

void CampoFecha::setValor(std::optional<QString> valor) {
    valor_ = std::move(valor);
    // A stored value shorter than ten characters shows as empty text, not as "Sin fecha", and can
    // still be cleared.
    texto_->setText(valor_ ? socio_detail_screen::fechaDeSocio(valor_) : QStringLiteral("Sin fecha"));
    calendario_->setVisible(!valor_);
    quitar_->setVisible(valor_.has_value());
}

QDate CampoFecha::diaInicial() const {
    // Only the first ten characters are read, so a time after the date does not matter:
    // "2024-05-31T10:00:00" starts on 31 May 2024.
    QDate dia = valor_ ? QDate::fromString(valor_->left(10), Qt::ISODate) : QDate();
    if (!dia.isValid()) {
        dia = async::now().date();
        if (ultima_ < dia) dia = ultima_;
    }
    // Also moves a stored date that lies outside the range to its nearest end. std::clamp requires
    // primera_ not to be later than ultima_.
    return std::clamp(dia, primera_, ultima_);
}

void CampoFecha::elegir() {
    // The picker answers through a callback, possibly after this field has been destroyed; the
    // QPointer is then null and the answer is dropped. An answer without a day leaves the value as
    // it was.
    const QPointer<CampoFecha> self(this);
    date_picker::abrir(this, diaInicial(), primera_, ultima_, [self](std::optional<QDate> dia) {
        if (self && dia) self->setValor(dia->toString(QStringLiteral("yyyy-MM-dd")));
    });
}

void CampoFecha::mouseReleaseEvent(QMouseEvent *event) {
    QWidget::mouseReleaseEvent(event);
    // Releasing outside the field cancels the click. A click on the clear button is handled by
    // that button and does not open the picker.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) elegir();
}
