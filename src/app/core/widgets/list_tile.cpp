/*
 * Lays out a row as leading widget, column of texts and trailing widget, and turns a left release
 * inside it into a call to the tap function. The constructor sets a minimum height from the texts
 * it is given, and addLine() raises it for each line added later.
 */
#include "core/widgets/list_tile.h"
#include "core/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QLabel>
#include <QVBoxLayout>

ListTile::ListTile(QWidget *leading, const QString &title, const QString &subtitle, QWidget *trailing,
                   QWidget *parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(16);
    // Either side widget may be null and then takes no place; adding it to the layout makes the
    // row its owner.
    if (leading) row->addWidget(leading, 0, Qt::AlignVCenter);

    auto *texts = texts_ = new QVBoxLayout;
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
    // An empty subtitle is hidden, not left out, so subtitle() can still read the label.
    subtitle_->setVisible(!subtitle.isEmpty());
    texts->addWidget(subtitle_);
    // The stretch of 1 gives the texts the spare width and pushes the trailing widget to the right
    // end.
    row->addLayout(texts, 1);

    if (trailing) row->addWidget(trailing, 0, Qt::AlignVCenter);
    setMinimumHeight(subtitle.isEmpty() ? 56 : 72);
}

QString ListTile::title() const { return title_->text(); }
QString ListTile::subtitle() const { return subtitle_->text(); }

void ListTile::setOnTap(std::function<void()> onTap) {
    onTap_ = std::move(onTap);
    // An empty function takes the tap away and brings back the arrow.
    setCursor(onTap_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ListTile::mouseReleaseEvent(QMouseEvent *event) {
    QWidget::mouseReleaseEvent(event);
    // The release reaches the row even when the pointer has left it since the press, so dragging
    // away before letting go cancels the tap.
    if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onTap_();
}

void ListTile::addLine(QWidget *line) {
    texts_->addWidget(line);
    // A row with a subtitle goes from 72 to 92 with its first added line, then to 112.
    setMinimumHeight(minimumHeight() + 20);
}
