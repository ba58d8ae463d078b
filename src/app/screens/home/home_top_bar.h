#pragma once

#include "models/user_model.h"

#include <QWidget>

#include <functional>
#include <optional>

// The dark bar at the top of the home page and of every framed page: maker, business, clock,
// synchronisation indicator, notifications bell, the user and the sign-out button. One row
// when the window is wider than 900, three lines otherwise.
class HomeTopBar : public QWidget {
    Q_OBJECT
public:
    HomeTopBar(const std::optional<UserModel> &user, std::function<void()> onSignOut, QWidget *parent = nullptr);

    void setUser(const std::optional<UserModel> &user);
    // Whether the one-row layout is in use.
    bool isWide() const { return wide_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *) override;

private:
    void rebuild();
    // Makes the rows at first, and again when the window crosses 900.
    void ajustarAlAncho();
    bool windowIsWide() const;

    std::optional<UserModel> user_;
    std::function<void()> onSignOut_;
    QWidget *content_ = nullptr;
    bool wide_ = false;
};
