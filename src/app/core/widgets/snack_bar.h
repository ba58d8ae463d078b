#pragma once

// Floating messages (snack bars) at the bottom of the window, one at a time.
//   snack_bar::show(this, QStringLiteral("No se pudo guardar: ") + errores.message);
//   snack_bar::show(this, QStringLiteral("Copiado"), 2s);
// `anyWidget` may be any widget of the page; the message goes to the host of its outermost
// window (a dialog's messages go to the window under it, so they outlive the dialog). A
// message shown while another is up waits for it to end. The text is plain text. Durations
// run on the async timers (test::FakeTimers drive them in tests).

#include <QString>
#include <QStringList>
#include <QWidget>

#include <chrono>
#include <deque>
#include <memory>

class QLabel;

namespace async {
class TimerHandle;
}

namespace snack_bar {

using namespace std::chrono_literals;

void show(QWidget *anyWidget, const QString &text, std::chrono::milliseconds duration = 4s);

class Host;
// The host of the window that holds `anyWidget`, or null when it has shown no message yet.
Host *hostOf(const QWidget *anyWidget);

// The overlay that shows the messages of one window.
class Host : public QWidget {
public:
    explicit Host(QWidget *window);
    ~Host() override;

    void enqueue(const QString &text, std::chrono::milliseconds duration);
    // The message on screen (empty when none) and those waiting.
    QString currentText() const;
    QStringList waiting() const;

protected:
    void paintEvent(QPaintEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Message {
        QString text;
        std::chrono::milliseconds duration;
    };
    void showNext();
    void place();

    QLabel *label_;
    std::deque<Message> queue_;
    std::unique_ptr<async::TimerHandle> timer_;
};

} // namespace snack_bar
