// Strict reading of the employees, commissions and sales-report answers.
#include "core/json/json_read.h"
#include "models/comision_empleado_model.h"
#include "models/empleado_model.h"
#include "models/reporte_fila_model.h"

#include <gtest/gtest.h>

namespace {

// One change to a valid object: `key` set to `value`, or removed when `value` is discarded.
struct CambioDeClave {
    const char *key;
    Json value;
    // True when reading the changed object must throw json_read::TypeError, false when it must
    // succeed.
    bool falla;
};

// Takes the base by value, so each row changes a fresh valid object and a failure can come only
// from that one key.
Json conCambio(Json base, const CambioDeClave &c) {
    // A JSON null is not a discarded value: with nullptr the key stays and holds null, so a table
    // can test absent and null separately.
    if (c.value.is_discarded())
        base.erase(c.key);
    else
        base[c.key] = c.value;
    return base;
}

// Round brackets matter here: in braces the JSON library may read the value as a list and build an
// array.
const Json kSinClave = Json(Json::value_t::discarded);

Json empleadoCompleto() {
    // The key "extra" belongs to no field; reading must pass over unknown keys, so the service can
    // add some without breaking the application.
    return Json::parse(R"({"id": "e1", "name": "Ana", "email": "ana@gym.ar", "status": "active",
        "roles": [{"slug": "cajero", "name": "Cajero"}], "comision_porcentaje": 10,
        "permissions": [{"slug": "ingresar_ventas"}, {"slug": "modificar_clientes"}], "extra": 1})");
}

Json lineaDeComision() {
    return Json::parse(R"({"user_id": "u1", "name": "Ana", "comision_porcentaje": 10, "cantidad_ventas": 3,
        "total_vendido": 150000, "comision_calculada": 15000})");
}

Json filaDeVentas() {
    return Json::parse(R"({"etiqueta": "Bebidas", "cantidad": 4, "total_vendido": 98050, "costo": 50000,
        "ganancia": 48050})");
}

} // namespace

TEST(EmpleadoModel, ReadsEveryFieldAndDerivesRoleAndState) {
    const EmpleadoModel e = EmpleadoModel::fromJson(empleadoCompleto());
    EXPECT_EQ(e.id, "e1");
    EXPECT_EQ(e.name, "Ana");
    EXPECT_EQ(e.email, "ana@gym.ar");
    EXPECT_EQ(e.status, "active");
    // Roles and permissions arrive as objects and are reduced to their slugs; the role's display
    // name is dropped.
    EXPECT_EQ(e.roles, QStringList{"cajero"});
    EXPECT_EQ(e.comisionPorcentaje, 10);
    EXPECT_EQ(e.permissions, (QStringList{"ingresar_ventas", "modificar_clientes"}));
    EXPECT_TRUE(e.activo());
    EXPECT_FALSE(e.isAdminComercio());
    EXPECT_EQ(e.rolEtiqueta(), "Empleado");

    Json admin = empleadoCompleto();
    admin["status"] = "suspended";
    // The administrator role comes second on purpose: it must be found anywhere in the list, not
    // just in first place.
    admin["roles"] = Json::parse(R"([{"slug": "cajero"}, {"slug": "admin_comercio"}])");
    const EmpleadoModel a = EmpleadoModel::fromJson(admin);
    EXPECT_FALSE(a.activo());
    EXPECT_TRUE(a.isAdminComercio());
    EXPECT_EQ(a.rolEtiqueta(), "Administrador");
}

TEST(EmpleadoModel, StrictTable) {
    // Identity fields are required. Roles, commission and permissions may be absent or null, but a
    // value of the wrong type throws instead of being taken as missing. A commission of 10.0 fails
    // as 12.5 does: the JSON number must be an integer in type, not merely whole.
    const CambioDeClave casos[] = {
        {"id", kSinClave, true},
        {"id", 7, true},
        {"name", nullptr, true},
        {"email", kSinClave, true},
        {"status", kSinClave, true},
        {"status", true, true},
        {"roles", kSinClave, false},
        {"roles", nullptr, false},
        {"roles", "cajero", true},
        {"roles", Json::parse(R"(["cajero"])"), true},
        {"roles", Json::parse(R"([{"name": "Cajero"}])"), true},
        {"comision_porcentaje", kSinClave, false},
        {"comision_porcentaje", nullptr, false},
        {"comision_porcentaje", 12.5, true},
        {"comision_porcentaje", 10.0, true},
        {"comision_porcentaje", "10", true},
        {"permissions", kSinClave, false},
        {"permissions", nullptr, false},
        {"permissions", Json::parse(R"([{"slug": 3}])"), true},
    };
    for (const auto &c : casos) {
        const Json o = conCambio(empleadoCompleto(), c);
        // Puts the complete changed object in a failure's message, which tells the rows apart
        // without naming them.
        SCOPED_TRACE(o.dump());
        if (c.falla) {
            EXPECT_THROW(EmpleadoModel::fromJson(o), json_read::TypeError);
            continue;
        }
        const EmpleadoModel e = EmpleadoModel::fromJson(o);
        // The rows that get this far for these three keys are the absent and null ones, so each
        // check expects the field's empty form.
        if (std::string(c.key) == "roles") {
            EXPECT_TRUE(e.roles.isEmpty());
            EXPECT_EQ(e.rolEtiqueta(), "Empleado");
        }
        if (std::string(c.key) == "permissions") {
            EXPECT_TRUE(e.permissions.isEmpty());
        }
        if (std::string(c.key) == "comision_porcentaje") {
            // No commission is kept apart from a commission of 0.
            EXPECT_EQ(e.comisionPorcentaje, std::nullopt);
        }
    }
    // The outermost value must be an object too; an array gives the same error type, not one from
    // the JSON library.
    EXPECT_THROW(EmpleadoModel::fromJson(Json::array()), json_read::TypeError);
}

TEST(ComisionesReporteModel, ReadsLinesInOrder) {
    // One bound is a plain date and the other has a time with microseconds and a zone; both forms
    // must be accepted.
    Json body = {{"desde", "2024-02-01"}, {"hasta", "2024-02-29T23:59:59.000000Z"}};
    Json segunda = lineaDeComision();
    segunda["name"] = "Bruno";
    // A null commission in one line must leave that line in the report, with no percentage.
    segunda["comision_porcentaje"] = nullptr;
    body["empleados"] = Json::array({lineaDeComision(), segunda});
    const auto r = ComisionesReporteModel::fromJson(body);
    ASSERT_EQ(r.empleados.size(), 2u);
    // The compared value has no user_id, although the table below shows that a line without one is
    // refused.
    EXPECT_EQ(r.empleados[0], (ComisionEmpleadoModel{"Ana", 10, 3, 150000, 15000}));
    EXPECT_EQ(r.empleados[1].name, "Bruno");
    EXPECT_EQ(r.empleados[1].comisionPorcentaje, std::nullopt);

    // An empty list is a valid report with no lines, while a missing or null list throws.
    body["empleados"] = Json::array();
    EXPECT_TRUE(ComisionesReporteModel::fromJson(body).empleados.empty());
}

TEST(ComisionesReporteModel, StrictTable) {
    const Json reporte = {{"desde", "2024-02-01"}, {"hasta", "2024-02-29"}, {"empleados", Json::array()}};
    // A date must exist in the calendar: 2024-02-30 throws instead of rolling over to March, while
    // 2024-02-29 in the base report is valid because 2024 is a leap year. A number such as
    // 20240229 is refused even though its digits form a date.
    const CambioDeClave delReporte[] = {
        {"desde", kSinClave, true},        {"desde", "ayer", true},        {"desde", "2024-02-30", true},
        {"hasta", nullptr, true},          {"hasta", 20240229, true},      {"empleados", kSinClave, true},
        {"empleados", nullptr, true},      {"empleados", Json::object(), true},
        {"desde", "2024-02-01 00:00:00", false},
    };
    for (const auto &c : delReporte) {
        const Json o = conCambio(reporte, c);
        SCOPED_TRACE(o.dump());
        if (c.falla) {
            EXPECT_THROW(ComisionesReporteModel::fromJson(o), json_read::TypeError);
        } else {
            EXPECT_NO_THROW(ComisionesReporteModel::fromJson(o));
        }
    }
    // Amounts and counts must be integers in type, so 3.0 is refused like 1500.5, and so is a
    // number in quotes. The commission percentage is the one key here that may be absent.
    const CambioDeClave deLaLinea[] = {
        {"user_id", kSinClave, true},          {"user_id", 1, true},
        {"name", kSinClave, true},             {"comision_porcentaje", kSinClave, false},
        {"comision_porcentaje", 10.5, true},   {"cantidad_ventas", kSinClave, true},
        {"cantidad_ventas", 3.0, true},        {"total_vendido", "150000", true},
        {"total_vendido", nullptr, true},      {"comision_calculada", 1500.5, true},
        {"comision_calculada", kSinClave, true},
    };
    for (const auto &c : deLaLinea) {
        Json o = reporte;
        // The changed line sits in an otherwise valid report, so a throw shows that one bad line
        // refuses the report as a whole.
        o["empleados"] = Json::array({conCambio(lineaDeComision(), c)});
        SCOPED_TRACE(o.dump());
        if (c.falla) {
            EXPECT_THROW(ComisionesReporteModel::fromJson(o), json_read::TypeError);
        } else {
            EXPECT_NO_THROW(ComisionesReporteModel::fromJson(o));
        }
    }
}

TEST(ReporteFilaModel, StrictTable) {
    // The cost of 50000 is absent from the compared value. The gain agrees with 98050 - 50000 =
    // 48050, but it is read from its own key, not worked out: the table removes that key, keeps
    // the cost and expects no gain.
    EXPECT_EQ(ReporteFilaModel::fromJson(filaDeVentas()), (ReporteFilaModel{"Bebidas", 4, 98050, 48050}));
    // The cost may be absent or null, yet 500.5 and "500" still throw, so its type is checked
    // whenever it is present. A gain of -1200 is accepted, since a period can close at a loss.
    const CambioDeClave casos[] = {
        {"etiqueta", kSinClave, true},   {"etiqueta", 5, true},          {"cantidad", kSinClave, true},
        {"cantidad", 4.0, true},         {"total_vendido", nullptr, true}, {"total_vendido", "98050", true},
        {"costo", kSinClave, false},     {"costo", nullptr, false},      {"costo", 500.5, true},
        {"costo", "500", true},          {"ganancia", kSinClave, false}, {"ganancia", nullptr, false},
        {"ganancia", -1200, false},      {"ganancia", 10.5, true},
    };
    for (const auto &c : casos) {
        const Json o = conCambio(filaDeVentas(), c);
        SCOPED_TRACE(o.dump());
        if (c.falla) {
            EXPECT_THROW(ReporteFilaModel::fromJson(o), json_read::TypeError);
            continue;
        }
        const ReporteFilaModel f = ReporteFilaModel::fromJson(o);
        if (std::string(c.key) == "ganancia") {
            // An absent or null gain is not an integer and expects nullopt; the row with -1200
            // expects that same number, sign included.
            EXPECT_EQ(f.ganancia, c.value.is_number_integer() ? std::optional<qint64>(c.value.get<qint64>())
                                                              : std::nullopt);
        }
    }
}

TEST(TipoReporte, SegmentsInOrderWithTheirPaths) {
    QStringList etiquetas, paths;
    // Labels and paths are gathered in one pass, so equal positions in the two lists below belong
    // to the same report type, and a change of order fails both.
    for (TipoReporte t : tipo_reporte::todos()) {
        etiquetas << tipo_reporte::etiqueta(t);
        paths << tipo_reporte::path(t);
    }
    EXPECT_EQ(etiquetas, (QStringList{"Por rubro", "Por marca", "Por zona", "Por vendedor"}));
    EXPECT_EQ(paths, (QStringList{"/reportes/ventas-por-rubro", "/reportes/ventas-por-marca",
                                  "/reportes/ventas-por-zona", "/reportes/ventas-por-vendedor"}));
}
