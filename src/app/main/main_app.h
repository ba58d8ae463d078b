#pragma once

#include <QWidget>

class Navigator;

// The root view: the window title, the light look and the en-US locale, and the page
// navigator inside the update gate and the usage-contract host. Its first page is the start
// switch.
class MainApp : public QWidget {
public:
    static constexpr int kBuildNumber = 3;

    explicit MainApp(QWidget *parent = nullptr);

    Navigator *navigator() const { return navigator_; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    Navigator *navigator_;
};
