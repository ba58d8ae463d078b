#pragma once

#include <QAbstractButton>

#include <functional>

class BusySpinner;

// The full-width main action of a form: 48 high, corners 10, brand indigo, white label.
// Enabled only with an action and while not busy; busy shows a white spinner in place of the
// label. A click runs the action (a failure thrown by it is logged, never let through).
//   auto *save = new PrimaryButton(QStringLiteral("Guardar"), [this] { guardar(); });
//   save->setBusy(true);  ...  save->setBusy(false);
class PrimaryButton : public QAbstractButton {
public:
    explicit PrimaryButton(const QString &label, std::function<void()> action = {}, bool busy = false,
                           QWidget *parent = nullptr);

    QString label() const { return text(); }
    void setLabel(const QString &label);
    void setAction(std::function<void()> action);
    bool hasAction() const { return bool(action_); }
    void setBusy(bool busy);
    bool isBusy() const { return busy_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

private:
    void refresh();
    void run();

    std::function<void()> action_;
    bool busy_ = false;
    BusySpinner *spinner_;
};
