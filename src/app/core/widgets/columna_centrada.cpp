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

QSize ColumnaCentrada::minimumSizeHint() const {
    // What the column needs and the padding, whatever the side margins are now: counting them
    // would let a wide column hold the widget wider than its viewport for good.
    const QSize column = column_->minimumSize();
    return QSize(column.width() + 2 * padding_, layout_->minimumSize().height());
}

void ColumnaCentrada::adjust() {
    const int column = qMax(maxWidth_, column_->minimumSize().width());
    const int side = qMax(padding_, (width() - column) / 2);
    layout_->setContentsMargins(side, padding_, side, padding_);
}
