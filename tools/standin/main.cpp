// velmora-standin: a stand-in for the central service on 127.0.0.1, holding one demo business
// in a SQLite file of its own. See README.md.
#include "core/almacen.h"
#include "core/rutas.h"
#include "core/servidor.h"
#include "semilla/semilla.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// An empty XDG_DATA_HOME counts as unset. The fallback is HOME plus "/.local/share", and without
// HOME the path starts at the current directory.
std::string archivoPorDefecto() {
    const char *datos = std::getenv("XDG_DATA_HOME");
    const char *casa = std::getenv("HOME");
    const std::string base = datos && *datos ? datos : std::string(casa ? casa : ".") + "/.local/share";
    return base + "/velmora-standin/negocio.sqlite";
}

void ayuda() {
    std::puts("Uso: velmora-standin [--port=N] [--data=ARCHIVO] [--test-controls] | --routes\n"
              "  --port=N          puerto en 127.0.0.1 (0: uno libre; por omisión 8787)\n"
              "  --data=ARCHIVO    base SQLite del comercio (por omisión ~/.local/share/velmora-standin/negocio.sqlite)\n"
              "  --test-controls   habilita POST/DELETE /__standin/demora (solo para pruebas)\n"
              "  --routes          lista las rutas que atiende");
}

} // namespace

int main(int argc, char **argv) {
    standin::OpcionesServidor opciones;
    opciones.puerto = 8787;
    std::string archivo = archivoPorDefecto();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Both value prefixes are seven characters long, which is where the 7 here and in the next
        // branch comes from.
        if (a.rfind("--port=", 0) == 0) opciones.puerto = std::atoi(a.c_str() + 7);
        else if (a.rfind("--data=", 0) == 0) archivo = a.substr(7);
        else if (a == "--test-controls") opciones.controlesDePrueba = true;
        else if (a == "--routes") {
            // Listing the routes needs neither the database nor a port, so it answers here and
            // leaves the arguments after it unread.
            standin::Rutas rutas;
            standin::cargarModulos(rutas);
            for (const auto &r : rutas.todas()) {
                std::string patron;
                for (const auto &s : r.segmentos) patron += "/" + s;
                std::printf("%-6s %s\n", r.metodo.c_str(), patron.c_str());
            }
            return 0;
        }
        else {
            ayuda();
            // Status 2 marks a wrong argument, apart from the 1 used when starting or serving
            // fails.
            return a == "--help" ? 0 : 2;
        }
    }
    // Signals are taken by one thread of our own, which stops the server.
    sigset_t senales;
    sigemptyset(&senales);
    sigaddset(&senales, SIGINT);
    sigaddset(&senales, SIGTERM);
    // Blocking has to come before any thread starts, because new threads inherit this mask. A
    // thread with SIGTERM unblocked could receive it, and its default action would end the process
    // without an orderly stop.
    pthread_sigmask(SIG_BLOCK, &senales, nullptr);
    try {
        standin::Almacen almacen(archivo);
        const auto credenciales = standin::semilla::asegurarNegocio(almacen);
        standin::Rutas rutas;
        standin::cargarModulos(rutas);
        standin::Servidor servidor(almacen, rutas, opciones);
        // The port is bound before it is printed: with --port=0 the number is known only once the
        // system has chosen one.
        const int puerto = servidor.enlazar();
        std::printf("Servicio de prueba de Velmora en http://127.0.0.1:%d\n", puerto);
        std::printf("Datos: %s\n", archivo.c_str());
        for (const auto &c : credenciales)
            std::printf("%s (%s): %s  contraseña: %s\n", c.rol.c_str(), c.nombre.c_str(), c.email.c_str(), c.clave.c_str());
        // Output to a pipe is buffered and atender() blocks, so without this flush a program
        // waiting to read the port would see nothing.
        std::fflush(stdout);
        // sigwait() takes a signal that is blocked and pending, so no handler is needed and
        // detener() runs in ordinary thread context.
        std::thread vigia([&] {
            int senal = 0;
            sigwait(&senales, &senal);
            servidor.detener();
        });
        // Blocks until the server stops. If the signal thread has already finished, the SIGTERM
        // sent next stays pending because it is still blocked, so the process goes on to a normal
        // exit.
        servidor.atender();
        ::kill(::getpid(), SIGTERM); // wakes the signal thread if the server stopped by itself
        // The thread uses servidor and senales by reference, so it must end before they go out of
        // scope.
        vigia.join();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "velmora-standin: %s\n", e.what());
        return 1;
    }
    return 0;
}
