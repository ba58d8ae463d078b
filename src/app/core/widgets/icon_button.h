#pragma once

#include <QAbstractButton>
#include <QColor>

// A round icon button: a Material icon in one colour, a soft circle of that colour on hover
// and press, the tooltip as its accessible name.
//   auto *back = new IconButton(QStringLiteral("arrow_back"), Qt::white, QStringLiteral("Volver"));
class IconButton : public QAbstractButton {
    Q_OBJECT
public:
    IconButton(const QString &icon, const QColor &color, const QString &tooltip, int iconSize = 24,
               QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString glyph_;
    QColor color_;
    int iconSize_;
    bool hovered_ = false;
    bool keyboardFocus_ = false; // focus reached with the keyboard shows the hover layer
};
