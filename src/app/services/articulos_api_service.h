#pragma once

// The requests of the catalogue resource "/articulos". Answers are handed back unread.

#include "core/network/api_client.h"

#include <memory>
#include <optional>

class ArticulosApiService {
public:
    explicit ArticulosApiService(std::shared_ptr<ApiClient> client) : client_(std::move(client)) {}

    static inline const QString kActualizarPreciosMasivo = QStringLiteral("/articulos/actualizar-precios-masivo");

    // "search" is sent only when the text is present and not empty, as typed. Cancelling
    // `cancelacion` aborts the request.
    async::Task<Json> listar(std::optional<QString> search, std::shared_ptr<Cancelacion> cancelacion = {});
    async::Task<Json> ver(QString id);
    async::Task<Json> crear(OrderedJson data);
    async::Task<Json> actualizar(QString id, OrderedJson data);
    async::Task<Json> buscarPorCodigo(QString codigo);
    // POST /articulos/{id}/ajustar-stock with `body`: {"id", "cantidad", "nota"}.
    async::Task<Json> ajustarStock(QString id, OrderedJson body);
    async::Task<Json> movimientos(QString id);
    // The raw bytes of the answer.
    async::Task<QByteArray> exportar();
    async::Task<Json> importar(QByteArray bytes, QString fileName);
    // POST /articulos/actualizar-precios-masivo with `body`:
    // {"id", "marca", "rubro", "campo", "tipo", "valor"}.
    async::Task<Json> actualizarPreciosMasivo(OrderedJson body);

private:
    std::shared_ptr<ApiClient> client_;
};
