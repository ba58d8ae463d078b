#pragma once

#include <QPointer>
#include <QWidget>

class Navigator;
class QVBoxLayout;
namespace state {
class Consumer;
}

// The choice among the businesses of the pending business choice. Tapping one signs in to
// it; going back drops the choice. Each business is a button named "negocio:<id>".
class SelectBusinessScreen : public QWidget {
public:
    explicit SelectBusinessScreen(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void render();
    void elegir(const QString &tenantId);

    state::Consumer *consumer_;
    QVBoxLayout *tarjetas_;
    QPointer<Navigator> navigator_;
};
