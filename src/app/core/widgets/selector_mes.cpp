/*
 * Lays out two chevrons around a month title and forwards their clicks to the two callbacks. It
 * holds no month of its own: a click leaves the title as it is until the owner answers with
 * setMes(), and the title is blank before the first such call.
 */
#include "core/widgets/selector_mes.h"

#include "core/formato/mes.h"
#include "core/theme/palette.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>

SelectorMes::SelectorMes(std::function<void()> anterior, std::function<void()> siguiente, QWidget *parent)
    : QWidget(parent) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(8);
    // This stretch and its equal at the end share the spare width, which keeps the group centred
    // whatever the title's length.
    row->addStretch(1);
    auto *izquierda = new IconButton(QStringLiteral("chevron_left"), palette::ink, QString());
    izquierda->setObjectName(QStringLiteral("mesAnterior"));
    // The lambda holds its own copy of the callback and calls it without a test, so both
    // constructor arguments must contain a function.
    connect(izquierda, &QAbstractButton::clicked, this, [anterior] { anterior(); });
    row->addWidget(izquierda);
    titulo_ = new PlainLabel;
    titulo_->setObjectName(QStringLiteral("mesTitulo"));
    titulo_->setAlignment(Qt::AlignCenter);
    titulo_->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 500; color: #1B1C22;"));
    row->addWidget(titulo_);
    auto *derecha = new IconButton(QStringLiteral("chevron_right"), palette::ink, QString());
    derecha->setObjectName(QStringLiteral("mesSiguiente"));
    connect(derecha, &QAbstractButton::clicked, this, [siguiente] { siguiente(); });
    row->addWidget(derecha);
    row->addStretch(1);
}

void SelectorMes::setMes(const QDate &primerDia) { titulo_->setText(mes::titulo(primerDia)); }

QString SelectorMes::titulo() const { return titulo_->text(); }
