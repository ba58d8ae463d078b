#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

// An indeterminate circular progress mark: an arc that turns and grows and shrinks. It
// animates only while visible.
class BusySpinner : public QWidget {
public:
    explicit BusySpinner(QColor color, int diameter = 20, qreal strokeWidth = 2, QWidget *parent = nullptr);

    QSize sizeHint() const override { return QSize(diameter_, diameter_); }
    bool isAnimating() const { return timer_.isActive(); }

protected:
    void paintEvent(QPaintEvent *) override;
    void showEvent(QShowEvent *) override;
    void hideEvent(QHideEvent *) override;

private:
    QColor color_;
    int diameter_;
    qreal stroke_;
    QTimer timer_;
    QElapsedTimer clock_;
};
