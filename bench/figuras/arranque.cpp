// Start: the program (inicio_medido, the host as it runs) from its launch to the first frame of
// the home page with a stored session, against the least Qt Widgets window (ventana_minima)
// to its first frame. Each is launched several times; the best and the median are reported.
// The stored session needs the private keyring of scripts/with-keyring (see
// llavero_de_figuras.h); without one the start is measured to the sign-in page instead.
#include "figuras/figuras.h"
#include "figuras/llavero_de_figuras.h"

#include "medicion.h"

#include "fake_service.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace figuras_arranque {

constexpr int kVeces = 7;

qint64 ahoraNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

struct Lanzamiento {
    double ms = -1; // -1: the page never showed
    double picoMb = 0;
};

// Launches `programa` and waits for its "cuadro" line: the time from the launch to the first
// frame of `pagina`, and the peak memory then.
Lanzamiento lanzar(const QString &programa, const QByteArray &pagina, const QProcessEnvironment &base) {
    QProcess p;
    QProcessEnvironment env = base;
    env.insert(QStringLiteral("FIGURAS_PAGINA"), QString::fromLatin1(pagina));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    const qint64 desde = ahoraNs();
    p.start(programa, {});
    Lanzamiento l;
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return l;
    }
    for (const QByteArray &linea : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> partes = linea.split(' ');
        if (partes.size() == 3 && partes[0] == "cuadro") {
            l.ms = (partes[1].toLongLong() - desde) / 1e6;
            l.picoMb = partes[2].toLong() / 1024.0;
        }
    }
    return l;
}

struct Serie {
    double mejor = -1, mediana = -1, picoMb = 0;
};

Serie serie(const QString &programa, const QByteArray &pagina, const QProcessEnvironment &env) {
    std::vector<double> tiempos;
    Serie s;
    for (int i = 0; i < kVeces; ++i) {
        const Lanzamiento l = lanzar(programa, pagina, env);
        if (l.ms < 0) return s;
        tiempos.push_back(l.ms);
        s.picoMb = std::max(s.picoMb, l.picoMb);
    }
    std::sort(tiempos.begin(), tiempos.end());
    s.mejor = tiempos.front();
    s.mediana = tiempos[tiempos.size() / 2];
    return s;
}

nlohmann::ordered_json usuario() {
    return {{"id", "u1"},
            {"name", "Ana"},
            {"email", "ana@gym.com"},
            {"roles", {{{"slug", "admin_comercio"}, {"name", "Administrador"}}}},
            {"tenant", {{"nombre_comercio", "Gym Centro"}}}};
}

} // namespace figuras_arranque

void figuras::arranque() {
    using namespace figuras_arranque;
    using medicion::informar;
    medicion::titulo("Arranque hasta el primer cuadro (piso: la ventana mínima de Qt Widgets)");
    test::FakeService servicio;
    servicio.on("GET", "/me", test::Answer::json(usuario()));
    QTemporaryDir datos;
    QProcessEnvironment env = llavero_de_figuras::entornoDeLosProgramas(QProcessEnvironment::systemEnvironment());
    env.insert(QStringLiteral("XDG_DATA_HOME"), datos.path());
    env.insert(QStringLiteral("VELMORA_API_URL"), servicio.baseUrl());

    // The stored session, only in a keyring of the run's own.
    const bool sesion = llavero_de_figuras::guardarSesion(QStringLiteral("tok-figuras"));
    if (!sesion)
        std::printf("(sin llavero privado: el arranque se mide hasta la página de ingreso; "
                    "correr con scripts/with-keyring)\n");

    // The programs live in the build directory, one above this one.
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    const Serie piso = serie(dir + QStringLiteral("/ventana_minima"), "QWidget", env);
    const Serie texto = serie(dir + QStringLiteral("/ventana_con_texto"), "QWidget", env);
    const QByteArray pagina = sesion ? "HomeScreen" : "LoginScreen";
    const Serie inicio = serie(dir + QStringLiteral("/inicio_medido"), pagina, env);
    // The program's first frame of any page: the start switch's dark fill, before any read.
    const Serie primero = serie(dir + QStringLiteral("/inicio_medido"), "QMainWindow", env);
    if (sesion) llavero_de_figuras::borrarSesion();
    const std::string destino = sesion ? "inicio" : "ingreso";
    informar("ventana mínima, mejor / mediana (ms)", piso.mejor, "ms",
             "mediana " + std::to_string(int(piso.mediana)) + " ms", piso.mejor > 0);
    if (texto.mejor > 0 && piso.mejor > 0)
        informar("dos líneas de texto / ventana mínima (sin cota)",
                 texto.mediana / piso.mediana, "x", "mediana " + std::to_string(int(texto.mediana)) + " ms", true);
    if (primero.mejor > 0 && piso.mejor > 0)
        informar("primer cuadro del programa / ventana mínima (sin cota)", primero.mediana / piso.mediana, "x",
                 "mediana " + std::to_string(int(primero.mediana)) + " ms", true);
    if (inicio.mejor < 0 || piso.mejor < 0) {
        informar("hasta " + destino + ": la página no se mostró", 0, "", "<= 1.5x", false);
        return;
    }
    informar("hasta " + destino + ", mejor / mediana (ms)", inicio.mejor, "ms",
             "mediana " + std::to_string(int(inicio.mediana)) + " ms", true);
    informar("hasta " + destino + " / ventana mínima (medianas)", inicio.mediana / piso.mediana, "x", "<= 1.5",
             inicio.mediana / piso.mediana <= 1.5);
    informar("memoria pico (MB)", inicio.picoMb, "MB", "piso " + std::to_string(int(piso.picoMb)) + " MB", true);
}
