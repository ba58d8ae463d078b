// A money write with 100 others kept of unknown outcome: its keep before the request leaves and
// its settle when the answer comes, each a whole rewrite of the business's file flushed to disk,
// against the scripted service. The longest event-loop stall of one such write, over 20 writes.
#include "figuras/figuras.h"

#include "medicion.h"

#include "fake_platform.h"
#include "fake_service.h"
#include "run_sync.h"

#include "core/config/settings.h"
#include "core/network/api_client.h"
#include "core/offline/escritura_unica.h"
#include "core/offline/guarda_de_escrituras.h"
#include "core/platform/platform.h"

#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace {

using OJson = nlohmann::ordered_json;

// A kept payment unlike the others: its id, customer and amount all come from i. The body repeats
// the same id and amount as the record around it.
EscrituraIncierta kept(int i) {
    const QString id = QStringLiteral("kept-%1").arg(i);
    return {id,
            QStringLiteral("pagoDeCliente"),
            QStringLiteral("c%1").arg(i),
            QStringLiteral("Pago del cliente %1").arg(i),
            100000 + i,
            QDateTime::currentDateTimeUtc(),
            QStringLiteral("Caja"),
            QStringLiteral("/clientes/c%1/pagos").arg(i),
            OJson{{"id", id.toStdString()}, {"monto", 100000 + i}, {"forma_pago", "efectivo"}}};
}

// The parameters are taken by value because the coroutine frame must own them while it is
// suspended; the shared pointer keeps the client alive until the answer comes.
async::Task<Json> postear(std::shared_ptr<ApiClient> client, QString ruta, OrderedJson cuerpo) {
    auto pedido = client->post(ruta, std::move(cuerpo));
    const ApiResponse respuesta = co_await std::move(pedido);
    co_return respuesta.body;
}

} // namespace

void figuras::escrituras() {
    medicion::titulo("Una escritura de dinero con 100 guardadas sin confirmar");
    test::FakePlatform fakes;
    test::FakeService service;
    platform::setServices(fakes.services());
    settings::setApiBaseUrl(QUrl(service.baseUrl()));
    // The timed writes go to customer c0, while the kept ones belong to c1 to c100, so they share
    // no customer or path.
    service.on("POST", "/clientes/c0/pagos", test::Answer::json(201, OJson{{"saldo", 0}}));

    QTemporaryDir dir;
    auto guarda = std::make_shared<GuardaDeEscrituras>(dir.filePath(QStringLiteral("escrituras_inciertas.json")));
    // Filling the store happens before any meter starts, so these 100 writes do not count.
    for (int i = 1; i <= 100; ++i) guarda->guardar(kept(i));
    auto client = std::make_shared<ApiClient>();
    client->setToken(QStringLiteral("tok"));

    double peor = 0;
    for (int vez = 0; vez < 20; ++vez) {
        // Each round needs its own intention, since it is moved into the send. It is made before
        // the meter starts and so stays out of the stall.
        auto intencion = IntencionDeEscritura::nueva(QStringLiteral("pagoDeCliente"), QStringLiteral("c0"),
                                                     QStringLiteral("Pago"), 1000, QStringLiteral("Caja"), guarda);
        medicion::MedidorDeTrabas trabas;
        trabas.empezar();
        // The lambda holds its own share of the client; the request body is handed on to postear
        // when the send calls it.
        auto envio = escritura_unica::enviar(std::move(intencion), QStringLiteral("/clientes/c0/pagos"),
                                             OJson{{"monto", 1000}, {"forma_pago", "efectivo"}},
                                             [client](OrderedJson cuerpo) {
                                                 return postear(client, QStringLiteral("/clientes/c0/pagos"), std::move(cuerpo));
                                             });
        test::runSync(std::move(envio));
        // Keeps the worst of the 20 rounds, as a mean would hide a single long stall.
        peor = std::max(peor, trabas.terminar());
    }
    // Each send must have settled its own entry and left the 100 older ones in place. One left
    // behind makes 101, and the figure fails however short the stall was.
    const bool enOrden = guarda->todas().size() == 100;
    medicion::informar("traba más larga de una escritura (ms)", peor, "ms", "< 16", peor < 16 && enOrden);
    // Takes the fakes out of the platform before they are destroyed at the end of this function.
    platform::setServices({});
}
