#pragma once

#include <QWidget>

class QVBoxLayout;

// A column at most `maxWidth` wide, centred across the width and down the height, with
// `padding` around it. Put it in a scroll area (widgetResizable) to scroll when it is taller.
class ColumnaCentrada : public QWidget {
public:
    explicit ColumnaCentrada(int maxWidth, int padding = 24, QWidget *parent = nullptr);

    QVBoxLayout *column() const { return column_; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void adjust();

    int maxWidth_;
    int padding_;
    QVBoxLayout *layout_;
    QVBoxLayout *column_;
};
