#pragma once

// The HTTP side: listens on 127.0.0.1 only, finds the route, checks the token, runs the
// handler as one transaction of the store, and writes the answer.

#include <memory>
#include <string>

namespace standin {

class Almacen;
class Rutas;

struct OpcionesServidor {
    int puerto = 0;              // 0: a free port chosen by the system
    bool controlesDePrueba = false; // POST /__standin/demora (end-to-end tests only)
};

class Servidor {
public:
    Servidor(Almacen &almacen, const Rutas &rutas, OpcionesServidor opciones);
    ~Servidor();
    int enlazar(); // binds 127.0.0.1 and answers the port; throws when it cannot
    void atender(); // serves until detener()
    void detener();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace standin
