#pragma once

// Plans and memberships on the service, over the shared client. Every operation raises the
// client's error when the request fails and json_read::TypeError when the answer is not what
// it must be.

#include "core/async/tasks.h"
#include "core/json/json.h"
#include "models/membresia_model.h"
#include "models/servicio_model.h"

#include <memory>
#include <optional>
#include <vector>

class ApiClient;

class ServiciosRepository {
public:
    explicit ServiciosRepository(std::shared_ptr<ApiClient> client) : client_(std::move(client)) {}

    // The plans offered for assigning, or with `todos` every plan (inactive ones too); the
    // answer is a plain array, kept in its order.
    async::Task<std::vector<ServicioModel>> listar(bool todos = false);
    // Creates the plan (no id) or updates it; the answer is not read.
    async::Task<void> guardar(std::optional<QString> id, OrderedJson cuerpo);

    // The member's memberships, in the order received.
    async::Task<std::vector<MembresiaModel>> membresiasDe(QString socioId);
    // Assigns and charges a plan. The body carries no price: the service prices it, and
    // `membresiaId` (made once per charge) makes a repeated request harmless. "mp_order_id"
    // only with an order id.
    async::Task<MembresiaModel> asignar(QString deviceId, QString formaPago, QString membresiaId,
                                        std::optional<QString> mpOrderId, QString servicioId, QString socioId);
    // The answers of these three are not read.
    async::Task<void> cancelar(QString membresiaId);
    async::Task<void> congelar(QString membresiaId);
    async::Task<void> descongelar(QString membresiaId);

private:
    std::shared_ptr<ApiClient> client_;
};
