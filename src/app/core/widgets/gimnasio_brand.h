#pragma once

#include <QWidget>

// The product mark: the application icon as a square of 1.6 x `size`, a gap of 0.25 x, and
// "Velmora" in white at 0.46 x, the name shrunk to fit the width it gets.
class GimnasioBrand : public QWidget {
public:
    explicit GimnasioBrand(qreal size = 48, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QFont nameFont() const;

    qreal size_;
};
