#pragma once

#include <QColor>
#include <QWidget>

// Plain text on up to `maxLines` lines, the last one cut with an ellipsis when the text does
// not fit. Colour and font are its own (not taken from style sheets).
//   auto *name = new ElidedLabel(1);
//   name->setText(user.name); name->setColor(Qt::white); name->setFont(bold);
class ElidedLabel : public QWidget {
    Q_OBJECT
public:
    explicit ElidedLabel(int maxLines = 1, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return text_; }
    void setColor(const QColor &color);
    void setAlignment(Qt::Alignment alignment);
    // The lines as drawn at the current width (the last one elided when cut).
    QStringList visibleLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return maxLines_ > 1; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void changeEvent(QEvent *event) override;

private:
    QStringList linesFor(int width) const;

    int maxLines_;
    QString text_;
    QColor color_ = Qt::black;
    Qt::Alignment alignment_ = Qt::AlignLeft;
};
