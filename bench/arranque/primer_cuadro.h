#pragma once

// The end of a timed start: the first time a widget of a given class (or one inside it) is
// painted, prints "cuadro <monotonic ns> <peak memory kB>" and ends the process at once.
// Installed from the application object's constructor, so the program under measure runs
// unchanged.

#include <QApplication>
#include <QFile>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace primer_cuadro {

inline long picoKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &linea : f.readAll().split('\n'))
        if (linea.startsWith("VmHWM:")) return linea.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

class Vigia : public QObject {
public:
    explicit Vigia(QByteArray clase) : clase_(std::move(clase)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            for (auto *w = static_cast<QWidget *>(watched); w; w = w->parentWidget())
                if (clase_ == w->metaObject()->className()) terminar();
        }
        return false;
    }

private:
    [[noreturn]] static void terminar() {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        std::printf("cuadro %lld %ld\n", qint64(t.tv_sec) * 1000000000LL + t.tv_nsec, picoKb());
        std::fflush(stdout);
        std::_Exit(0);
    }
    QByteArray clase_;
};

// Watches for the class named by the environment variable FIGURAS_PAGINA once a QApplication
// (not the plain QCoreApplication a program may make first) is being built.
inline void vigilar() {
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    const QByteArray clase = qgetenv("FIGURAS_PAGINA");
    if (!app || clase.isEmpty()) return;
    app->installEventFilter(new Vigia(clase));
}

} // namespace primer_cuadro
