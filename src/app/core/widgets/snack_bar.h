#pragma once

// Floating messages (snack bars) at the bottom of the window, one at a time.
//   snack_bar::show(this, QStringLiteral("No se pudo guardar: ") + errores.message);
//   snack_bar::show(this, QStringLiteral("Copiado"), 2s);
// `anyWidget` may be any widget of the page; the message goes to the host of its outermost
// window (a dialog's messages go to the window under it, so they outlive the dialog). A
// message shown while another is up waits for it to end. The text is plain text. Durations
// run on the async timers (test::FakeTimers drive them in tests). A message may carry one
// action, a text button at its right end that runs it and ends the message:
//   snack_bar::show(this, texto, 8s, {QStringLiteral("Asignar"), [] { ... }});

#include <QString>
#include <QStringList>
#include <QWidget>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace async {
class TimerHandle;
}

namespace snack_bar {

using namespace std::chrono_literals;

// The button of a message; none without a label. `alTocar` may outlive the page that showed
// the message: it guards what it uses.
struct Accion {
    QString etiqueta;
    std::function<void()> alTocar;
};

void show(QWidget *anyWidget, const QString &text, std::chrono::milliseconds duration = 4s, Accion accion = {});

class Host;
// The host of the window that holds `anyWidget`, or null when it has shown no message yet.
Host *hostOf(const QWidget *anyWidget);

// The overlay that shows the messages of one window.
class Host : public QWidget {
public:
    explicit Host(QWidget *window);
    ~Host() override;

    void enqueue(const QString &text, std::chrono::milliseconds duration, Accion accion = {});
    // The message on screen (empty when none) and those waiting.
    QString currentText() const;
    QStringList waiting() const;
    // The button of the message on screen ("accionSnackBar"), hidden when it has none.
    QPushButton *accion() const { return accion_; }

protected:
    void paintEvent(QPaintEvent *) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Message {
        QString text;
        std::chrono::milliseconds duration;
        Accion accion;
    };
    void showNext();
    void place();
    void tocarAccion();

    QLabel *label_;
    QPushButton *accion_;
    std::function<void()> alTocar_;
    std::deque<Message> queue_;
    std::unique_ptr<async::TimerHandle> timer_;
};

} // namespace snack_bar
