#pragma once

#include <QWidget>

class QVBoxLayout;
namespace state {
class Consumer;
}

// The first page after the start switch: waits until the sign-in state has settled, then
// replaces itself, once, with the home page (a user is signed in) or the sign-in page.
class SplashScreen : public QWidget {
public:
    explicit SplashScreen(QWidget *parent = nullptr);

    bool hasNavigated() const { return navegado_; }
    // The size the product mark is shown at: 112 on a desktop window, 88 otherwise.
    qreal brandSize() const { return brandSize_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    template <typename S> void seguir(const S &state);
    void ajustarMarca();

    state::Consumer *consumer_;
    QVBoxLayout *marca_;
    QWidget *brand_ = nullptr;
    qreal brandSize_ = 0;
    bool navegado_ = false;
};
