#pragma once

// Helpers of the figures program: the longest stall of the event loop while something runs,
// the process's memory, and one line of the report.

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>

namespace medicion {

// Ticks every millisecond on the event loop; the longest gap between two ticks (less the
// tick itself) is the longest time the loop could not run anything else.
class MedidorDeTrabas {
public:
    MedidorDeTrabas() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 ahora = reloj_.nsecsElapsed();
            maximo_ = std::max(maximo_, ahora - ultimo_);
            ultimo_ = ahora;
        });
    }
    void empezar() {
        maximo_ = 0;
        reloj_.start();
        ultimo_ = 0;
        timer_.start();
    }
    // Milliseconds since empezar().
    double transcurrido() const { return reloj_.nsecsElapsed() / 1e6; }
    // Milliseconds of the longest stall since empezar().
    double terminar() {
        timer_.stop();
        const qint64 ahora = reloj_.nsecsElapsed();
        maximo_ = std::max(maximo_, ahora - ultimo_);
        return std::max(0.0, maximo_ / 1e6 - 1);
    }

private:
    QTimer timer_;
    QElapsedTimer reloj_;
    qint64 ultimo_ = 0;
    qint64 maximo_ = 0;
};

// A field of /proc/self/status in kilobytes ("VmRSS", "VmHWM"); -1 when unreadable.
inline long memoriaKb(const char *campo) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray prefijo = QByteArray(campo) + ':';
    for (const QByteArray &linea : f.readAll().split('\n'))
        if (linea.startsWith(prefijo)) return linea.mid(prefijo.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Starts the peak (VmHWM) afresh from the current memory; false where not allowed.
inline bool reiniciarPico() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// One figure beside its floor: "name  value unit  floor  ok".
inline void informar(const std::string &nombre, double valor, const std::string &unidad, const std::string &piso,
                     bool cumple) {
    std::printf("%-52s %10.2f %-4s  %-26s %s\n", nombre.c_str(), valor, unidad.c_str(), piso.c_str(),
                cumple ? "ok" : "FUERA");
    std::fflush(stdout);
}

inline void titulo(const char *texto) {
    std::printf("\n== %s\n", texto);
    std::fflush(stdout);
}

// The best (least disturbed) of `veces` timings of `f`, in milliseconds.
template <typename F> double mejorDe(int veces, F f) {
    double mejor = 1e300;
    for (int i = 0; i < veces; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        mejor = std::min(mejor, t.nsecsElapsed() / 1e6);
    }
    return mejor;
}

} // namespace medicion
