#pragma once

#include <QPushButton>

#include <functional>

// "Continuar con Google": a full-width outlined button 48 high with a "G" mark; disabled
// while it has no action.
class LoginGoogleButton : public QPushButton {
public:
    explicit LoginGoogleButton(std::function<void()> action = {}, QWidget *parent = nullptr);

    void setAction(std::function<void()> action);
    bool hasAction() const { return bool(action_); }

private:
    std::function<void()> action_;
};
