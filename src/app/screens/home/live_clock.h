#pragma once

#include <QColor>
#include <QDateTime>
#include <QWidget>

#include <memory>

class QLabel;
namespace async {
class TimerHandle;
}

// The date and time in Argentina (UTC-3, a fixed offset), on two right-aligned lines,
// redrawn every second from creation until the clock is removed.
class LiveClock : public QWidget {
    Q_OBJECT
public:
    LiveClock(const QColor &color, int fontSize, QWidget *parent = nullptr);
    ~LiveClock() override;

    // The current instant in UTC moved back 3 hours; read its fields as they are.
    static QDateTime horaArgentina();
    // "Viernes, 07/03/2025" and "09:05:03" of an Argentina time.
    static QString fecha(const QDateTime &hora);
    static QString hora(const QDateTime &hora);

    QString dateText() const;
    QString timeText() const;

private:
    void tick();

    QLabel *date_;
    QLabel *time_;
    std::unique_ptr<async::TimerHandle> timer_;
};
