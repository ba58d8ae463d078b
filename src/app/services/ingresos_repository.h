#pragma once

// Every check-in request: the day's list, one member's entries, the let-through by staff, the
// kiosk's requests (made with the kiosk token in "X-Tablet-Token" and never with a user's
// "Authorization"), the check-in settings, the kiosk devices and the business change log.
// Every operation raises the client's error when the request fails and json_read::TypeError
// when the answer is not what it must be; none catches anything.

#include "core/async/tasks.h"
#include "core/network/paginated_response.h"
#include "models/gimnasio_config_model.h"
#include "models/ingreso_model.h"
#include "models/socio_cambio_model.h"
#include "models/verificacion_model.h"

#include <memory>
#include <optional>
#include <vector>

class ApiClient;
struct RequestOptions;

class IngresosRepository {
public:
    explicit IngresosRepository(std::shared_ptr<ApiClient> client) : client_(std::move(client)) {}

    // `fecha` as YYYY-MM-DD, none for today; `filtro` "todos", "avisos" or "rechazados".
    async::Task<IngresosDelDiaModel> ingresos(std::optional<QString> fecha, QString filtro);
    async::Task<PaginatedResponse<IngresoModel>> ingresosDeSocio(QString socioId, int pagina);
    // Sends "nota" only when one is given.
    async::Task<void> dejarPasar(QString socioId, std::optional<QString> nota);

    // POST {"id", "dni"}: `id` names the check-in, so asking again after a lost answer gets the
    // record already made instead of a second one.
    async::Task<VerificacionModel> verificar(QString tabletToken, QString id, QString dni);
    async::Task<MarcaGimnasioModel> marca(QString tabletToken);
    async::Task<void> salir(QString tabletToken, QString email, QString password);

    async::Task<GimnasioConfigModel> configuracion();
    async::Task<void> guardarConfiguracion(qint64 toleranciaDias, qint64 avisoDias, bool avisosWhatsapp);
    async::Task<std::vector<TabletModel>> tablets();
    // Activates a kiosk named "Recepción"; answers its token.
    async::Task<QString> activarTablet();
    async::Task<void> revocarTablet(QString id);

    // One page of the business change log, of one kind of record or of all.
    async::Task<PaginatedResponse<SocioCambioModel>> auditoria(std::optional<QString> entidad, int pagina);

    // The options of a kiosk request: its token, and no user's authorization.
    static RequestOptions comoTablet(const QString &tabletToken);

private:
    std::shared_ptr<ApiClient> client_;
};
