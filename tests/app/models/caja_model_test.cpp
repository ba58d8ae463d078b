// Strict reading of register periods, their summary and a recorded movement.
#include "json_cases.h"

#include "models/caja_model.h"
#include "models/caja_movimiento_model.h"

using test::JsonCase;

namespace {

// A summary with all its totals present. It is nested in the closed register below and is also the
// base of the summary's own case table, so the figures expected in both places must change
// together with it.
Json resumenDeCajaJson() {
    return Json::parse(R"({"monto_inicial": 500000, "ventas": 1250000, "ingresos": 20000, "retiros": 50000,
        "total_efectivo": 970000, "total_tarjeta": 300000, "total_transferencia": 150000,
        "total_mercado_pago": 75000, "total_cuenta_corriente": 150000})");
}

// A closed period whose figures agree: declared 968750 less calculated 970000 gives the difference
// of -1250. It has no created_at on purpose of the checks below, which expect the opening time to
// be unknown until a row adds that key.
Json cajaCerradaJson() {
    Json j = Json::parse(R"({"id": "c1", "monto_inicial": 500000, "monto_final_declarado": 968750,
        "monto_final_calculado": 970000, "diferencia": -1250, "estado": "cerrada",
        "cerrada_at": "2026-03-01T22:15:00.000000Z", "usuario": {"id": 4, "name": "Ana"},
        "nombre_dispositivo": "Mostrador 1"})");
    j["resumen"] = resumenDeCajaJson();
    return j;
}

} // namespace

TEST(CajaModelJson, ReadsEveryField) {
    const CajaModel c = CajaModel::fromJson(cajaCerradaJson());
    EXPECT_EQ(c.id, "c1");
    EXPECT_EQ(c.montoInicial, 500000);
    EXPECT_EQ(c.montoFinalDeclarado, 968750);
    EXPECT_EQ(c.montoFinalCalculado, 970000);
    EXPECT_EQ(c.diferencia, -1250);
    EXPECT_EQ(c.estado, "cerrada");
    EXPECT_FALSE(c.estaAbierta());
    // This has to be an ASSERT, because the next lines dereference the optional. An EXPECT would
    // let the test carry on into an empty value.
    ASSERT_TRUE(c.cerradaAt.has_value());
    EXPECT_EQ(*c.cerradaAt, QDateTime(QDate(2026, 3, 1), QTime(22, 15), Qt::UTC));
    // The line above compares instants, so it would pass for a UTC value too. This one requires
    // that the closing time was converted to local time.
    EXPECT_EQ(c.cerradaAt->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(c.usuarioNombre, "Ana");
    EXPECT_EQ(c.nombreDispositivo, "Mostrador 1");
    // The totals are listed by position. The last three, 150000, 75000 and 150000, are transfer,
    // Mercado Pago and current account, and the first and last of them are equal, so a swap of
    // those two would go unnoticed here.
    EXPECT_EQ(c.resumen, (CajaResumenModel{500000, 1250000, 20000, 50000, 970000, 300000, 150000, 75000, 150000}));
    // Neither value has a key in the base object: the opening time stays empty, and a period read
    // from JSON isn't marked as pending.
    EXPECT_EQ(c.abiertaAt, std::nullopt);
    EXPECT_FALSE(c.pendienteSync);
}

TEST(CajaModelJson, CaseTable) {
    const auto sinResumen = [](const CajaModel &c) { EXPECT_EQ(c.resumen, std::nullopt); };
    // The two times are treated differently. An unreadable or numeric cerrada_at refuses the
    // period, while the same values in created_at only leave the opening time empty. The state is
    // matched exactly, so "ABIERTA" doesn't count as open. A summary may be missing or null, but
    // one that is present must be complete: taking out /resumen/ventas refuses the whole period.
    test::expectJsonCases<CajaModel>(
        cajaCerradaJson(),
        {
            {"/estado", Json("abierta"), [](const CajaModel &c) { EXPECT_TRUE(c.estaAbierta()); }},
            {"/estado", Json("ABIERTA"), [](const CajaModel &c) { EXPECT_FALSE(c.estaAbierta()); }},
            {"/usuario", Json(nullptr), [](const CajaModel &c) { EXPECT_EQ(c.usuarioNombre, std::nullopt); }},
            {"/usuario", std::nullopt, [](const CajaModel &c) { EXPECT_EQ(c.usuarioNombre, std::nullopt); }},
            {"/usuario/name", Json(nullptr), [](const CajaModel &c) { EXPECT_EQ(c.usuarioNombre, std::nullopt); }},
            {"/cerrada_at", Json(nullptr), [](const CajaModel &c) { EXPECT_EQ(c.cerradaAt, std::nullopt); }},
            {"/cerrada_at", std::nullopt, [](const CajaModel &c) { EXPECT_EQ(c.cerradaAt, std::nullopt); }},
            {"/diferencia", Json(nullptr), [](const CajaModel &c) { EXPECT_EQ(c.diferencia, std::nullopt); }},
            {"/monto_final_declarado", std::nullopt,
             [](const CajaModel &c) { EXPECT_EQ(c.montoFinalDeclarado, std::nullopt); }},
            {"/monto_final_calculado", Json(nullptr),
             [](const CajaModel &c) { EXPECT_EQ(c.montoFinalCalculado, std::nullopt); }},
            {"/nombre_dispositivo", Json(nullptr),
             [](const CajaModel &c) { EXPECT_EQ(c.nombreDispositivo, std::nullopt); }},
            {"/resumen", Json(nullptr), sinResumen},
            {"/resumen", std::nullopt, sinResumen},
            {"/created_at", Json("2026-03-01T08:30:00Z"),
             [](const CajaModel &c) {
                 EXPECT_EQ(c.abiertaAt, QDateTime(QDate(2026, 3, 1), QTime(8, 30), Qt::UTC));
                 EXPECT_EQ(c.abiertaAt->timeSpec(), Qt::LocalTime);
             }},
            // When it was opened only ties kept writes to it: an odd value leaves it unknown.
            {"/created_at", Json("ayer"), [](const CajaModel &c) { EXPECT_EQ(c.abiertaAt, std::nullopt); }},
            {"/created_at", Json(1700000000), [](const CajaModel &c) { EXPECT_EQ(c.abiertaAt, std::nullopt); }},
            {"/created_at", Json(nullptr), [](const CajaModel &c) { EXPECT_EQ(c.abiertaAt, std::nullopt); }},
            {"/id", std::nullopt, {}},
            {"/id", Json(7), {}},
            {"/monto_inicial", Json(5000.0), {}},
            {"/monto_inicial", Json("5000"), {}},
            {"/monto_inicial", Json(nullptr), {}},
            {"/estado", std::nullopt, {}},
            {"/diferencia", Json(-12.5), {}},
            {"/cerrada_at", Json("ayer"), {}},
            {"/cerrada_at", Json(1700000000), {}},
            {"/usuario", Json("Ana"), {}},
            {"/usuario/name", Json(4), {}},
            {"/nombre_dispositivo", Json(1), {}},
            {"/resumen", Json::array(), {}},
            {"/resumen/ventas", std::nullopt, {}},
        },
        CajaModel::fromJson);
    // Null is refused at the root just like an array, although many single fields accept it as
    // having no value.
    EXPECT_THROW({ [[maybe_unused]] auto c = CajaModel::fromJson(Json(nullptr)); }, json_read::TypeError);
    EXPECT_THROW({ [[maybe_unused]] auto c = CajaModel::fromJson(Json::array()); }, json_read::TypeError);
}

TEST(CajaResumenModelJson, OptionalTotalsDefaultToZeroAndTheRestIsRequired) {
    using C = JsonCase<CajaResumenModel>;
    std::vector<C> cases;
    // Pointers to members pair each key with the field it fills, so that one check can serve all
    // the optional totals.
    const std::vector<std::pair<std::string, qint64 CajaResumenModel::*>> opcionales = {
        {"/total_transferencia", &CajaResumenModel::totalTransferencia},
        {"/total_mercado_pago", &CajaResumenModel::totalMercadoPago},
        {"/total_cuenta_corriente", &CajaResumenModel::totalCuentaCorriente},
    };
    for (const auto &opcional : opcionales) {
        const std::string key = opcional.first;
        const auto member = opcional.second;
        // The member pointer is captured by copy because the check is stored in cases and runs
        // after this pass of the loop is over. The cash total is checked too, which shows that the
        // zero comes from the one missing field and not from a summary left at its defaults.
        const auto cero = [member](const CajaResumenModel &r) {
            EXPECT_EQ(r.*member, 0);
            EXPECT_EQ(r.totalEfectivo, 970000);
        };
        // A missing or null total reads as zero, but 1.5 is still refused: being optional doesn't
        // loosen the type. With three rows for each of the three keys, this loop adds 9 cases.
        cases.push_back({key, std::nullopt, cero});
        cases.push_back({key, Json(nullptr), cero});
        cases.push_back({key, Json(1.5), {}});
    }
    // These six have no default, so missing, null and text are all refused. They add 18 cases to
    // the 9 above, 27 in all.
    for (const char *key : {"/monto_inicial", "/ventas", "/ingresos", "/retiros", "/total_efectivo", "/total_tarjeta"}) {
        cases.push_back({key, std::nullopt, {}});
        cases.push_back({key, Json(nullptr), {}});
        cases.push_back({key, Json("1"), {}});
    }
    test::expectJsonCases<CajaResumenModel>(resumenDeCajaJson(), cases, CajaResumenModel::fromJson);
}

TEST(CajaMovimientoModelJson, KeepsTheIdAndChecksTheRest) {
    const Json base = Json::parse(R"({"id": "m1", "tipo": "retiro", "monto": 50000, "forma_pago": "efectivo",
        "nota": "Cambio", "created_at": "2026-03-01T10:00:00Z"})");
    const auto id = [](const CajaMovimientoModel &m) { EXPECT_EQ(m.id, "m1"); };
    // The payment method, the note and the date may be missing or null, and the checks then look
    // only at the id. Values that are present are still tested: a note of false, a type of 1 or a
    // date of "nunca" refuses the movement. The amount must be there and be a JSON integer.
    test::expectJsonCases<CajaMovimientoModel>(base,
                                               {
                                                   {"/forma_pago", Json(nullptr), id},
                                                   {"/nota", std::nullopt, id},
                                                   {"/created_at", std::nullopt, id},
                                                   {"/id", std::nullopt, {}},
                                                   {"/tipo", Json(1), {}},
                                                   {"/monto", Json(500.5), {}},
                                                   {"/monto", std::nullopt, {}},
                                                   {"/nota", Json(false), {}},
                                                   {"/created_at", Json("nunca"), {}},
                                               },
                                               CajaMovimientoModel::fromJson);
}
