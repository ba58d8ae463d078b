/*
 * Provides service answers for an open and a closed cash register, a fixed time, and direct access
 * to the local register tables. The closed body starts from the open one, so a change to the open
 * register reaches both. Tests can seed a register without going through the repository, act
 * through it, and then read the stored rows back.
 */
#pragma once

// The cash-register repository against the fake service and a real local database: the fixture
// and the register bodies its tests share.
#include "intencion_de_prueba.h"
#include "fake_timers.h"
#include "local_database_fixture.h"

#include "core/json/json_read.h"
#include "core/offline/sync_service.h"
#include "providers/auth_providers.h"
#include "providers/caja_providers.h"

#include <map>

namespace caja_repository_test {

using test::Answer;
using OJson = nlohmann::ordered_json;

// Given in UTC, so it does not depend on the time zone of the machine.
inline const QDateTime kAhoraCaja(QDate(2026, 3, 7), QTime(9, 5, 3), Qt::UTC);

// The summary adds up: 500000 at the start + 100000 in sales + 0 paid in - 0 withdrawn = 600000 in
// cash.
inline OJson cajaAbiertaBody(const std::string &id = "c1") {
    return {{"id", id},
            {"monto_inicial", 500000},
            {"monto_final_declarado", nullptr},
            {"monto_final_calculado", nullptr},
            {"diferencia", nullptr},
            {"estado", "abierta"},
            {"usuario", {{"name", "Ana"}}},
            {"nombre_dispositivo", "Mostrador 1"},
            {"created_at", "2026-03-07T08:00:00Z"},
            {"resumen",
             {{"monto_inicial", 500000},
              {"ventas", 100000},
              {"ingresos", 0},
              {"retiros", 0},
              {"total_efectivo", 600000},
              {"total_tarjeta", 0}}}};
}

// The difference is declared less calculated: 598750 - 600000 = -1250, so a shortage is negative.
// The calculated amount equals the cash total of the summary.
inline OJson cajaCerradaBody() {
    OJson c = cajaAbiertaBody();
    c["estado"] = "cerrada";
    c["monto_final_declarado"] = 598750;
    c["monto_final_calculado"] = 600000;
    c["diferencia"] = -1250;
    c["cerrada_at"] = "2026-03-07T20:00:00Z";
    return c;
}

class CajaRepositoryTest : public test::LocalDatabaseFixture {
protected:
    std::shared_ptr<CajaRepository> repo() { return container().read(caja_providers::cajaRepositoryProvider); }

    // Returns every row, with no filter and no set order; look rows up by id when there are
    // several.
    std::vector<LocalCaja> cajasLocales() {
        auto db = database();
        return test::runSync(db->select(db->localCajas).get());
    }
    std::vector<LocalCajaMovimiento> movimientosLocales() {
        auto db = database();
        return test::runSync(db->select(db->localCajaMovimientos).get());
    }
    // The register is dated one day before the fixed time, 6 March at 09:05:03. The caller picks
    // the device, the state and whether it still waits to be sent.
    void sembrarCaja(const QString &id, const QString &deviceId, const QString &estado, bool pendiente) {
        auto db = database();
        test::runSync(db->into(db->localCajas)
                          .insert(LocalCajasCompanion::insert({.id = id,
                                                               .montoInicial = 300000,
                                                               .estado = estado,
                                                               .deviceId = deviceId,
                                                               .nombreDispositivo = std::optional<QString>("Caja 2"),
                                                               .ocurridaEn = kAhoraCaja.addDays(-1),
                                                               .pendienteSync = pendiente})));
    }
    // Every request fails without an answer.
    void sinConexion() { service.stop(); }
};

} // namespace caja_repository_test
