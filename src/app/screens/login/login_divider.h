#pragma once

#include <QWidget>

// A horizontal rule, the text "o", a horizontal rule.
class LoginDivider : public QWidget {
public:
    explicit LoginDivider(QWidget *parent = nullptr);
};
