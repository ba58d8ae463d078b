#pragma once

#include <QWidget>

class QLabel;
namespace state {
class Consumer;
}

// The page of a signed-in user. Until the dashboard exists it says who is signed in. When
// the sign-in state becomes signed out it replaces every page with the sign-in page.
class HomeScreen : public QWidget {
public:
    explicit HomeScreen(QWidget *parent = nullptr);

private:
    void render();

    state::Consumer *consumer_;
    QLabel *saludo_;
};
