// The gym's and the administration's writes read again what they changed, whether or not the
// page that asked for them is open: a list held before the write is asked for again once.
#include "app_fixture.h"
#include "run_sync.h"
#include "signed_in.h"

#include "controllers/escrituras_de_administracion.h"
#include "controllers/escrituras_del_gimnasio.h"
#include "core/network/api_error.h"
#include "providers/arca_providers.h"
#include "providers/dispositivos_providers.h"
#include "providers/empleados_providers.h"
#include "providers/ingresos_providers.h"
#include "providers/rutinas_providers.h"
#include "providers/servicios_providers.h"
#include "services/dispositivos_repository.h"
#include "services/empleados_repository.h"
#include "services/ingresos_repository.h"
#include "services/rutinas_repository.h"
#include "services/servicios_repository.h"

#include <gtest/gtest.h>

#include <functional>

using test::Answer;
using OJson = nlohmann::ordered_json;

namespace escrituras_de_gimnasio_y_administracion_test {

namespace gym = escrituras_del_gimnasio;
namespace adm = escrituras_de_administracion;

// One write together with the read it must cause. The test first calls sostener to open the read,
// then escribir to send the write. Both receive the container as an argument because it is
// replaced before each row, so a row must not hold on to one.
struct Caso {
    const char *nombre;
    std::string metodo, ruta;             // the write's request
    Answer hecha;                         // its answer when done
    std::string lectura;                  // what is read again after it
    Answer respuestaDeLectura;
    std::function<async::Subscription(state::ProviderContainer &)> sostener; // a page showing it
    std::function<async::Task<void>(state::ProviderContainer &)> escribir;
};

// T has to be named by the caller, as it cannot be deduced from the provider, while P is deduced.
// The callback is empty because the test counts requests and ignores values. The provider stays
// listened to for as long as the returned subscription is kept.
template <typename T, typename P> async::Subscription sostener(state::ProviderContainer &c, const P &p) {
    return c.listen<state::AsyncValue<T>>(p, [](const state::AsyncValue<T> *, const state::AsyncValue<T> &) {});
}

// Turns a task with a result into the Task<void> that Caso::escribir needs. The task is taken by
// value so that the coroutine owns it while suspended, and an exception from it passes through
// co_await to whoever runs the outer task.
template <typename T> async::Task<void> sinValor(async::Task<T> pedido) { co_await std::move(pedido); }

// The table of writes. The lambdas capture nothing and the answers are copied into each row, so
// nothing refers to this function's locals after it returns. The answers need only enough fields
// for the write to finish without throwing, since the models they produce are discarded.
std::vector<Caso> casos() {
    const Answer lista = Answer::json(OJson::array());
    const Answer vacia = Answer::empty(204);
    const Answer rutina = Answer::json(201, {{"id", "r1"}, {"nombre", "Fuerza"}});
    const Answer empleado = Answer::json({{"id", "e1"}, {"name", "Ana"}, {"email", "ana@gym.ar"}, {"status", "activo"}});
    const Answer arca = Answer::json({{"cuit", "20123456789"}, {"razon_social", "Gym"}, {"condicion_iva", "monotributo"}, {"punto_venta", 2}});
    return {
        {"rutina nueva", "POST", "/gimnasio/socios/s1/rutinas", rutina, "/gimnasio/socios/s1/rutinas", lista,
         [](auto &c) { return sostener<std::vector<RutinaModel>>(c, rutinas_providers::rutinasDelSocioProvider(QStringLiteral("s1"))); },
         [](auto &c) {
             // No routine id means a new one: a POST under the member's path.
             return sinValor(gym::guardarRutina(c.read(rutinas_providers::rutinasRepositoryProvider), QStringLiteral("s1"),
                                                std::nullopt, OJson{{"nombre", "Fuerza"}}));
         }},
        {"rutina editada", "PUT", "/gimnasio/rutinas/r1", rutina, "/gimnasio/socios/s1/rutinas", lista,
         [](auto &c) { return sostener<std::vector<RutinaModel>>(c, rutinas_providers::rutinasDelSocioProvider(QStringLiteral("s1"))); },
         [](auto &c) {
             // With an id the same function sends a PUT to the routine's own path. That path does
             // not mention the member, so s1 is passed as well to find the list that must be read
             // again.
             return sinValor(gym::guardarRutina(c.read(rutinas_providers::rutinasRepositoryProvider), QStringLiteral("s1"),
                                                QStringLiteral("r1"), OJson{{"nombre", "Fuerza"}}));
         }},
        {"rutina borrada", "DELETE", "/gimnasio/rutinas/r1", vacia, "/gimnasio/socios/s1/rutinas", lista,
         [](auto &c) { return sostener<std::vector<RutinaModel>>(c, rutinas_providers::rutinasDelSocioProvider(QStringLiteral("s1"))); },
         [](auto &c) {
             // Here too the request names only r1, and s1 serves to pick the member's list. The
             // function already returns a Task<void>, so it needs no sinValor.
             return gym::eliminarRutina(c.read(rutinas_providers::rutinasRepositoryProvider), QStringLiteral("s1"), QStringLiteral("r1"));
         }},
        {"ejercicio propio", "POST", "/gimnasio/ejercicios", Answer::json(201, {{"id", "x1"}, {"nombre", "Remo"}}), "/gimnasio/ejercicios", lista,
         [](auto &c) { return sostener<std::vector<EjercicioPropioModel>>(c, rutinas_providers::ejerciciosPropiosProvider); },
         [](auto &c) {
             // Only the name is given; the three optional fields are left out.
             return sinValor(gym::crearEjercicio(c.read(rutinas_providers::rutinasRepositoryProvider), QStringLiteral("Remo"),
                                                 std::nullopt, std::nullopt, std::nullopt));
         }},
        {"plan nuevo", "POST", "/gimnasio/servicios", Answer::json(201, OJson::object()), "/gimnasio/servicios", lista,
         [](auto &c) { return sostener<std::vector<ServicioModel>>(c, servicios_providers::serviciosTodosProvider); },
         [](auto &c) {
             // As with routines, a missing id creates and a present one edits. This row holds the
             // provider of all plans, while the edited plan below holds the one of active plans.
             return gym::guardarServicio(c.read(servicios_providers::serviciosRepositoryProvider), std::nullopt, OJson{{"nombre", "Pase libre"}});
         }},
        {"plan editado", "PUT", "/gimnasio/servicios/v1", Answer::json(OJson::object()), "/gimnasio/servicios", lista,
         [](auto &c) { return sostener<std::vector<ServicioModel>>(c, servicios_providers::serviciosActivosProvider); },
         [](auto &c) {
             // Both plan providers read from /gimnasio/servicios, so between them the two rows
             // show that a saved plan refreshes either list.
             return gym::guardarServicio(c.read(servicios_providers::serviciosRepositoryProvider), QStringLiteral("v1"),
                                         OJson{{"nombre", "Pase libre"}});
         }},
        {"configuración de ingresos", "PUT", "/gimnasio/configuracion", Answer::json(OJson::object()), "/gimnasio/configuracion", Answer::json(OJson::object()),
         [](auto &c) { return sostener<GimnasioConfigModel>(c, ingresos_providers::gimnasioConfigProvider); },
         [](auto &c) { return gym::guardarConfiguracionDeIngresos(c.read(ingresos_providers::ingresosRepositoryProvider), 3, 7, false); }},
        {"tablet revocada", "DELETE", "/gimnasio/tablets/t1", vacia, "/gimnasio/tablets", lista,
         [](auto &c) { return sostener<std::vector<TabletModel>>(c, ingresos_providers::tabletsProvider); },
         [](auto &c) { return gym::revocarTablet(c.read(ingresos_providers::ingresosRepositoryProvider), QStringLiteral("t1")); }},
        {"empleado", "PUT", "/empleados/e1", empleado, "/empleados", lista,
         [](auto &c) { return sostener<std::vector<EmpleadoModel>>(c, empleados_providers::empleadosListProvider); },
         [](auto &c) {
             // Unlike its neighbours, cambiarEmpleado receives a request already made by the
             // repository instead of the repository itself. It can therefore wrap different
             // employee changes, and the role change stands for them here.
             auto repositorio = c.read(empleados_providers::empleadosRepositoryProvider);
             auto pedido = repositorio->cambiarRole(QStringLiteral("e1"), QStringLiteral("vendedor"));
             return sinValor(adm::cambiarEmpleado(std::move(pedido)));
         }},
        {"terminal desactivada", "POST", "/dispositivos/d1/desactivar", Answer::json(OJson::object()), "/dispositivos", lista,
         [](auto &c) { return sostener<std::vector<DispositivoModel>>(c, dispositivos_providers::dispositivosListProvider); },
         [](auto &c) {
             // The flag picks the action: true goes to /desactivar.
             return adm::cambiarEstadoDeTerminal(c.read(dispositivos_providers::dispositivosRepositoryProvider), QStringLiteral("d1"), true);
         }},
        {"terminal reactivada", "POST", "/dispositivos/d1/reactivar", Answer::json(OJson::object()), "/dispositivos", lista,
         [](auto &c) { return sostener<std::vector<DispositivoModel>>(c, dispositivos_providers::dispositivosListProvider); },
         [](auto &c) {
             // False goes to /reactivar, and the same list of terminals is read again.
             return adm::cambiarEstadoDeTerminal(c.read(dispositivos_providers::dispositivosRepositoryProvider), QStringLiteral("d1"), false);
         }},
        {"caja de otra terminal cerrada", "POST", "/dispositivos/d1/cerrar-caja", Answer::json({{"id", "c9"}, {"monto_inicial", 0}, {"estado", "cerrada"}}), "/dispositivos", lista,
         [](auto &c) { return sostener<std::vector<DispositivoModel>>(c, dispositivos_providers::dispositivosListProvider); },
         [](auto &c) {
             // The answer is the closed till, but the row expects the list of terminals to be read
             // again, since that is what the held page shows.
             return sinValor(adm::cerrarCajaDeTerminal(c.read(dispositivos_providers::dispositivosRepositoryProvider), QStringLiteral("d1"), 500));
         }},
        {"facturación configurada", "PUT", "/arca/configuracion", arca, "/arca/configuracion", Answer::json(nullptr),
         [](auto &c) { return sostener<std::optional<ArcaConfiguracionModel>>(c, arca_providers::arcaConfiguracionProvider); },
         [](auto &c) { return sinValor(adm::guardarArca(c.read(arca_providers::arcaRepositoryProvider), OJson{{"cuit", "20123456789"}})); }},
        {"pedido de certificado", "POST", "/arca/pedido-certificado", Answer::json({{"archivo", "pedido.csr"}, {"csr", "-----BEGIN"}}), "/arca/configuracion", Answer::json(nullptr),
         [](auto &c) { return sostener<std::optional<ArcaConfiguracionModel>>(c, arca_providers::arcaConfiguracionProvider); },
         [](auto &c) { return sinValor(adm::pedirCertificadoArca(c.read(arca_providers::arcaRepositoryProvider))); }},
        {"certificado cargado", "POST", "/arca/certificado", arca, "/arca/configuracion", Answer::json(nullptr),
         [](auto &c) { return sostener<std::optional<ArcaConfiguracionModel>>(c, arca_providers::arcaConfiguracionProvider); },
         [](auto &c) {
             // The three arca rows hold the same configuration provider. Its type is optional and
             // its read is answered with a JSON null, which is enough because the row looks at the
             // number of reads and not at the configuration.
             return sinValor(adm::subirCertificadoArca(c.read(arca_providers::arcaRepositoryProvider), QStringLiteral("-----BEGIN")));
         }},
    };
}

class EscriturasDeGimnasioYAdministracionTest : public test::AppFixture {
protected:
    // Puts a signed-in user in place through an override, so no row has to answer a login.
    std::vector<state::Override> overrides() override { return {test::signedInAs(test::user(QStringLiteral("Ana")))}; }
    // Counts the GETs to a path since the last clearRequests. Writes to the same path, such as the
    // POST to /gimnasio/ejercicios, are not included.
    size_t lecturas(const std::string &ruta) { return service.requests("GET", ruta).size(); }
};

} // namespace escrituras_de_gimnasio_y_administracion_test

using namespace escrituras_de_gimnasio_y_administracion_test;

// Each row goes from one read to two: the held list loads, the write is sent once, and the list is
// asked for again exactly once.
TEST_F(EscriturasDeGimnasioYAdministracionTest, WhatEachWriteChangedIsReadAgainOnceWithNoPageOfTheWriteOpen) {
    for (const Caso &caso : casos()) {
        SCOPED_TRACE(caso.nombre);
        // Several rows share a provider, such as the three for the routines of s1. A new container
        // makes each start unloaded, so its first read really happens. The previous row's
        // subscription has already ended with its loop pass.
        resetContainer();
        service.clearRequests();
        // Both answers must be in place before the provider is held, because holding it sends the
        // first read.
        service.on("GET", caso.lectura, caso.respuestaDeLectura);
        service.on(caso.metodo, caso.ruta, caso.hecha);
        // Kept in a named variable so that the provider stays listened to until the end of the
        // pass; a discarded subscription would end at once.
        const async::Subscription pagina = caso.sostener(container());
        // The first read has to be counted before the write starts; otherwise a late first read
        // could be taken for the one the write causes.
        ASSERT_TRUE(test::waitUntil([&] { return lecturas(caso.lectura) == 1u; }));
        // A failure inside the write surfaces here, under the row's name from the trace.
        EXPECT_NO_THROW(test::runSync(caso.escribir(container())));
        EXPECT_EQ(service.requests(caso.metodo, caso.ruta).size(), 1u);
        EXPECT_TRUE(test::waitUntil([&] { return lecturas(caso.lectura) == 2u; }));
        // waitUntil returns as soon as the count is 2, so a third read still on its way would go
        // unnoticed. Running the pending events first lets the last check catch it.
        test::processEvents();
        EXPECT_EQ(lecturas(caso.lectura), 2u);
    }
}
