#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// The frame of the sign-in, business-selection, password-reset and registration pages, in the
// dark look. From 900 wide: the brand panel (5 parts) beside the form column (4 parts); below
// that, the form column alone, with the product mark above the child (when `brand`) and the
// maker's title below it. The form column centres its content, at most 400 wide, and scrolls.
// With `back`, a back button floats at the top left and pops the page.
class AuthLayout : public QWidget {
public:
    AuthLayout(QWidget *child, bool back, bool brand, QWidget *parent = nullptr);

    QWidget *child() const { return child_; }
    // True while the brand panel is shown.
    bool isWide() const { return wide_; }

    // The page title and a plain line of the pages framed by this layout.
    static QLabel *titulo(const QString &text);
    static QLabel *texto(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void relayout();

    QWidget *child_;
    bool brand_;
    bool wide_ = false;
    QWidget *panel_;
    QWidget *narrowBrand_;
    QWidget *narrowTitle_;
    QToolButton *back_ = nullptr;
};
