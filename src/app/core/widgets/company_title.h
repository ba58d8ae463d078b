#pragma once

#include <QWidget>

// The maker's mark: the logo as a square of `logoSize`, and with the name, a row of the logo,
// "QUILLMARK" (white, bold) and "solutions" (lavender) at `textSize`. The row keeps its natural
// size and shrinks, never grows, to fit the width it gets. Meant for dark surfaces.
class CompanyTitle : public QWidget {
public:
    explicit CompanyTitle(int logoSize = 40, int textSize = 18, bool showName = true, QWidget *parent = nullptr);

    bool showsName() const { return showName_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(1, 1); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QFont nameFont(bool bold) const;

    int logoSize_;
    int textSize_;
    bool showName_;
};
