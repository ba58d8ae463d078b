/*
 * Joins the customer requests to the local database. Calls that return customers or sales first
 * read the answer into a model and then write the same JSON to the local tables, so an answer that
 * fails to read stores nothing. Creating can also end in a local pending row plus a queued
 * operation, both under the id already sent. Pending rows come back out through a watched query,
 * while payments go through escritura_unica.
 */
#include "services/clientes_repository.h"

#include "core/async/timers.h"
#include "core/json/json_read.h"
#include "core/network/api_endpoints.h"
#include "core/network/respuesta_ilegible.h"
#include "core/offline/escritura_offline.h"
#include "core/offline/local_mirror.h"
#include "core/offline/offline_queue.h"
#include "services/cuerpo_de_pago.h"

namespace {

// `body` with "id" after its own keys (an "id" of its own is dropped).
OrderedJson clienteConId(OrderedJson body, const QString &id) {
    // Assigning to a key already present would keep its old place, so it is erased first: {"id":
    // "x", "nombre": "Ana"} becomes {"nombre": "Ana", "id": id}.
    body.erase("id");
    body["id"] = id;
    return body;
}

// The customer an offline creation stores and answers, read from the creation's body: the
// name must be text; the condition defaults to "consumidor_final", the discount to 0.
ClienteModel clienteDelPedido(const QString &id, const OrderedJson &body) {
    // The readers take a plain Json, so they work on a converted copy. The caller's ordered body
    // is untouched and keeps its key order for the queued payload.
    const Json pedido(body);
    // Called for its check alone; the result is not used.
    json_read::object(pedido);
    ClienteModel c;
    c.id = id;
    c.nombre = json_read::text(pedido, "nombre");
    c.dniCuit = json_read::optText(pedido, "dni_cuit");
    c.condicionIva = json_read::optText(pedido, "condicion_iva").value_or(condicion_iva::consumidorFinal);
    c.direccion = json_read::optText(pedido, "direccion");
    c.telefono = json_read::optText(pedido, "telefono");
    c.email = json_read::optText(pedido, "email");
    c.zona = json_read::optText(pedido, "zona");
    c.porcentajeDescuento = json_read::optInteger(pedido, "porcentaje_descuento").value_or(0);
    // Unlike the discount, a missing limit stays empty instead of becoming 0, so "no limit given"
    // and "limit of 0" remain distinct.
    c.limiteCuentaCorriente = json_read::optInteger(pedido, "limite_cuenta_corriente");
    return c;
}

// Rebuilds the model from a stored row for pendientes. The pendienteSync flag is not carried over,
// as the query there has already selected on it.
ClienteModel clienteDeFilaLocal(const LocalCliente &row) {
    ClienteModel c;
    c.id = row.id;
    c.nombre = row.nombre;
    c.dniCuit = row.dniCuit;
    c.condicionIva = row.condicionIva;
    c.direccion = row.direccion;
    c.telefono = row.telefono;
    c.email = row.email;
    c.zona = row.zona;
    c.porcentajeDescuento = row.porcentajeDescuento;
    c.activo = row.activo;
    c.limiteCuentaCorriente = row.limiteCuentaCorriente;
    return c;
}

// The local row and the queued operation, on the database worker as one transaction: stored
// together or not at all. activo and version take the table's defaults.
std::function<void(db::Transaction &)> crearClienteLocal(ClienteModel c, OrderedJson payload, QDateTime moment) {
    // Everything is captured by value because the function runs later, after this call has
    // returned and its parameters are gone.
    return [c = std::move(c), payload = std::move(payload), moment](db::Transaction &tx) {
        tx.into(LocalClientesTable::definition())
            .insert(LocalClientesCompanion::insert({.id = c.id,
                                                    .nombre = c.nombre,
                                                    .dniCuit = c.dniCuit,
                                                    .condicionIva = c.condicionIva,
                                                    .direccion = c.direccion,
                                                    .telefono = c.telefono,
                                                    .email = c.email,
                                                    .zona = c.zona,
                                                    .porcentajeDescuento = c.porcentajeDescuento,
                                                    .limiteCuentaCorriente = c.limiteCuentaCorriente,
                                                    .pendienteSync = true}));
        // The operation points at the row through entidadLocalId, the same id the payload carries
        // as "id", so row and operation can be matched.
        offline_queue::encolarOperacion(tx, {.entidadLocalId = c.id,
                                             .ocurridaEn = moment,
                                             .payload = payload,
                                             .tipoOperacion = QStringLiteral("crear_cliente")});
    };
}

} // namespace

async::Task<PaginatedResponse<ClienteModel>> ClientesRepository::listar(std::optional<QString> search) {
    const Json body = co_await api_->listar(search);
    auto pagina = PaginatedResponse<ClienteModel>::fromJson(body, ClienteModel::fromJson);
    // Only the "data" array goes to the mirror, without the paging fields around it; ver, crear
    // and actualizar pass a single customer object instead.
    local_mirror::guardarClientes(*database_, json_read::array(body, "data"));
    co_return pagina;
}

async::Task<ClienteModel> ClientesRepository::ver(QString id) {
    const Json body = co_await api_->ver(id);
    ClienteModel cliente = ClienteModel::fromJson(body);
    local_mirror::guardarClientes(*database_, body);
    co_return cliente;
}

async::Task<ClienteModel> ClientesRepository::crear(OrderedJson body) {
    // Made outside the try so that both paths share it. If the service stored the customer but its
    // answer was lost, the queued operation repeats this id instead of introducing a second one.
    const QString id = escritura_offline::nuevoId();
    try {
        // The body is copied here, not moved, because the offline path below still needs it when
        // this attempt gets no answer.
        const Json answer = co_await api_->crear(clienteConId(body, id));
        ClienteModel cliente = ClienteModel::fromJson(answer);
        local_mirror::guardarClientes(*database_, answer);
        co_return cliente;
    } catch (const ApiError &e) {
        // Only the lack of any answer leads to the offline path. A refusal from the service is
        // rethrown, so a rejected customer is never queued.
        if (!escritura_offline::sinRespuesta(e)) throw;
    }
    // This waits outside the handler because C++ does not allow co_await inside a catch block.
    auto local = co_await crearOffline(id, std::move(body));
    co_return local;
}

async::Task<ClienteModel> ClientesRepository::crearOffline(QString id, OrderedJson body) {
    // Read once, so the queued operation and the "ocurrida_en" of its payload carry the same
    // moment.
    const QDateTime moment = async::now();
    // Must come before the body is moved into the payload. It also stops a body without a readable
    // "nombre" before anything is stored.
    ClienteModel cliente = clienteDelPedido(id, body);
    // The replay posts this unchanged: the body's keys in their order, then "id" and the moment.
    OrderedJson payload = clienteConId(std::move(body), id);
    payload["ocurrida_en"] = escritura_offline::momentoUtc(moment);
    // Waited for before answering, so the caller gets the customer only once row and operation are
    // stored; a failed transaction reaches it as an error.
    co_await database_->transaction(crearClienteLocal(cliente, std::move(payload), moment));
    co_return cliente;
}

async::Task<ClienteModel> ClientesRepository::actualizar(QString id, OrderedJson body) {
    // The body can be moved here, as no fallback needs it again.
    const Json answer = co_await api_->actualizar(id, std::move(body));
    ClienteModel cliente = ClienteModel::fromJson(answer);
    local_mirror::guardarClientes(*database_, answer);
    co_return cliente;
}

async::Task<ClienteCuentaCorrienteModel> ClientesRepository::cuentaCorriente(QString id) {
    const Json body = co_await api_->cuentaCorriente(id);
    co_return ClienteCuentaCorrienteModel::fromJson(body);
}

async::Task<ClienteEstadisticasModel> ClientesRepository::estadisticas(QString id) {
    const Json body = co_await api_->estadisticas(id);
    co_return ClienteEstadisticasModel::fromJson(body);
}

async::Task<PaginatedResponse<VentaModel>> ClientesRepository::ventas(QString id) {
    const Json body = co_await api_->ventas(id);
    auto pagina = PaginatedResponse<VentaModel>::fromJson(body, VentaModel::fromJson);
    // These are sales, so they go to the sales mirror; the customer's own row is not touched.
    local_mirror::guardarVentas(*database_, json_read::array(body, "data"));
    co_return pagina;
}

async::Task<qint64> ClientesRepository::registrarPago(IntencionDeEscritura intencion, QString id, QString formaPago, qint64 monto,
                                                      std::optional<QString> nota) {
    const QString deviceId = co_await storage_->getOrCreateDeviceId();
    // The intent goes to enviar together with the path and the body, and the lambda makes the
    // actual request with the body enviar hands it. It holds its own share of the service, so it
    // does not depend on this repository staying alive.
    auto envio = escritura_unica::enviar(std::move(intencion), ApiEndpoints::clientePagos(id),
                                         cuerpo_de_pago::de(deviceId, formaPago, monto, nota),
                                         [api = api_, id](OrderedJson body) { return api->registrarPago(id, std::move(body)); });
    const Json body = co_await std::move(envio);
    co_return respuesta_ilegible::leer(body, [](const Json &b) { return json_read::integer(json_read::object(b), "saldo"); });
}

async::Stream<std::vector<ClienteModel>> ClientesRepository::pendientes() const {
    const auto &t = database_->localClientes;
    return database_->select(t)
        .where(t.pendienteSync.equals(true))
        .orderBy({t.nombre.asc(), t.id.asc()})
        .watch()
        .map([](const std::vector<LocalCliente> &rows) {
            std::vector<ClienteModel> out;
            out.reserve(rows.size());
            for (const LocalCliente &row : rows) out.push_back(clienteDeFilaLocal(row));
            return out;
        });
}
