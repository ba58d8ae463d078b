#include "core/widgets/list_tile.h"
#include "core/widgets/plain_label.h"

#include "core/theme/palette.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

ListTile::ListTile(QWidget *leading, const QString &title, const QString &subtitle, QWidget *trailing,
                   QWidget *parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(16);
    if (leading) row->addWidget(leading, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    title_ = new PlainLabel(title);
    title_->setObjectName(QStringLiteral("titulo"));
    title_->setWordWrap(true);
    title_->setStyleSheet(QStringLiteral("font-size: 16px; color: #1B1C22;"));
    texts->addWidget(title_);
    subtitle_ = new PlainLabel(subtitle);
    subtitle_->setObjectName(QStringLiteral("subtitulo"));
    subtitle_->setWordWrap(true);
    subtitle_->setProperty("role", QStringLiteral("muted"));
    subtitle_->setStyleSheet(QStringLiteral("font-size: 14px;"));
    subtitle_->setVisible(!subtitle.isEmpty());
    texts->addWidget(subtitle_);
    row->addLayout(texts, 1);

    if (trailing) row->addWidget(trailing, 0, Qt::AlignVCenter);
    setMinimumHeight(subtitle.isEmpty() ? 56 : 72);
}

QString ListTile::title() const { return title_->text(); }
QString ListTile::subtitle() const { return subtitle_->text(); }

void ListTile::setOnTap(std::function<void()> onTap) {
    onTap_ = std::move(onTap);
    setCursor(onTap_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(onTap_ ? Qt::TabFocus : Qt::NoFocus);
    update();
}

void ListTile::tap() {
    if (!onTap_) return;
    // The action may release this row (a page change); nothing of it is used afterwards.
    const auto action = onTap_;
    try {
        action();
    } catch (const std::exception &e) {
        qWarning().noquote() << "ListTile:" << e.what();
    }
}

void ListTile::paintEvent(QPaintEvent *event) {
    if (onTap_ && (hovered_ || pressed_ || hasFocus())) {
        QPainter p(this);
        p.fillRect(rect(), palette::withOpacity(palette::primary, pressed_ ? 0.12 : 0.06));
    }
    QWidget::paintEvent(event);
}

void ListTile::enterEvent(QEnterEvent *event) {
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void ListTile::leaveEvent(QEvent *event) {
    hovered_ = false;
    pressed_ = false;
    update();
    QWidget::leaveEvent(event);
}

void ListTile::mousePressEvent(QMouseEvent *event) {
    if (onTap_ && event->button() == Qt::LeftButton) {
        pressed_ = true;
        update();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ListTile::mouseReleaseEvent(QMouseEvent *event) {
    if (!pressed_ || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    pressed_ = false;
    update();
    event->accept();
    if (rect().contains(event->position().toPoint())) tap();
}

void ListTile::keyPressEvent(QKeyEvent *event) {
    const int key = event->key();
    if (onTap_ && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        event->accept();
        tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ListTile::focusInEvent(QFocusEvent *event) {
    update();
    QWidget::focusInEvent(event);
}

void ListTile::focusOutEvent(QFocusEvent *event) {
    update();
    QWidget::focusOutEvent(event);
}
