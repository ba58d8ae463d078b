#include "core/widgets/columna_centrada.h"

#include <QVBoxLayout>

ColumnaCentrada::ColumnaCentrada(int maxWidth, int padding, QWidget *parent)
    : QWidget(parent), maxWidth_(maxWidth), padding_(padding) {
    layout_ = new QVBoxLayout(this);
    layout_->setSpacing(0);
    layout_->addStretch(1);
    column_ = new QVBoxLayout;
    column_->setSpacing(0);
    layout_->addLayout(column_);
    layout_->addStretch(1);
    adjust();
}

void ColumnaCentrada::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    adjust();
}

void ColumnaCentrada::adjust() {
    const int side = qMax(padding_, (width() - maxWidth_) / 2);
    layout_->setContentsMargins(side, padding_, side, padding_);
}
