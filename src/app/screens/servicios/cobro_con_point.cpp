#include "screens/servicios/cobro_con_point.h"

namespace cobro_con_point {
namespace {

Abrir &registrado() {
    static Abrir abrir;
    return abrir;
}

} // namespace

void registrar(Abrir abrir) { registrado() = std::move(abrir); }

bool disponible() { return bool(registrado()); }

void abrir(QWidget *parent, qint64 totalCentavos, AlTerminar alTerminar) {
    if (!registrado()) {
        alTerminar(std::nullopt);
        return;
    }
    registrado()(parent, totalCentavos, std::move(alTerminar));
}

} // namespace cobro_con_point
