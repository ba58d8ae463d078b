// A change entry as sentences: each action, the labels, the value writer and the time stamp.
#include "models/socio_cambio_model.h"
#include "screens/registro/detalle_de_cambio.h"

#include <gtest/gtest.h>

using registro_cambios_screen::detalleDeCambio;
using registro_cambios_screen::fechaDeCambio;

namespace {

// Checks how a change entry becomes Spanish text, without any page or service. The helper builds a
// model from an action, an entity and a JSON text, and returns the sentence for it, so a case is
// just four strings. The JSON is parsed into a type that keeps the order of its keys, because the
// order of the resulting lines is part of what is tested. The last test covers the time stamp,
// which is a separate function.
QString detalle(const char *accion, const char *entidad, const char *cambios) {
    SocioCambioModel c;
    c.accion = QString::fromUtf8(accion);
    c.entidad = QString::fromUtf8(entidad);
    c.cambios = OrderedJson::parse(cambios);
    return detalleDeCambio(c);
}

} // namespace

TEST(DetalleDeCambio, Table) {
    // The texts are UTF-8 literals and are converted with fromUtf8 on both sides of the
    // comparison, so accents and arrows survive.
    struct Caso {
        const char *accion, *entidad, *cambios, *esperado;
    };
    // Money is rounded to whole cents and then divided by 100: 1999.6 becomes 2000 and prints as
    // $20.00, and -5 prints as $-0.05. In a before and after pair a missing or null side reads
    // "(vacío)", and a true "sensible" hides both values. Empty or null permission lists give no
    // line. A plain value skips these rules: true stays "true" instead of "Sí", and 3.0 prints as
    // 3. Keys without a label keep their own name.
    const Caso casos[] = {
        {"creado", "ficha", "{}", "Creó la ficha"},
        {"creado", "membresia", "{}", "Asignó un servicio"},
        {"creado", "servicio", "{}", "Creó el servicio"},
        {"creado", "articulo", "{}", "Creó el artículo"},
        {"creado", "empleado", "{}", "Creó el empleado"},
        {"creado", "tablet", "{}", "Activó el modo ingreso"},
        {"creado", "configuracion", "{}", "Configuró los ingresos"},
        {"creado", "cliente", R"({"nombre": "x"})", "Creó el socio"},
        {"eliminado", "ficha", R"({"nombre": "x"})", "Lo eliminó"},
        {"anulada", "venta", R"({"numero": 42, "motivo": "Error de carga"})", "Anuló la venta #42: Error de carga"},
        {"anulada", "venta", R"({"numero": 42.0})", "Anuló la venta #42: (vacío)"},
        {"desactivada", "tablet", "{}", "Desactivó el modo ingreso"},
        {"ingreso_manual", "ficha", "{}", "Lo dejó pasar a mano"},
        {"ingreso_manual", "ficha", R"({"nota": null})", "Lo dejó pasar a mano"},
        {"ingreso_manual", "ficha", R"({"nota": "Olvidó la tarjeta"})", "Lo dejó pasar a mano: Olvidó la tarjeta"},
        // The money keys write cents as pesos; the same numbers under another key stay numbers.
        {"actualizado", "servicio", R"({"precio": {"antes": 500, "despues": 750}})", "Precio: $5.00 → $7.50"},
        {"actualizado", "servicio", R"({"estado": {"antes": 500, "despues": 750}})", "Estado: 500 → 750"},
        {"actualizado", "articulo", R"({"precio_costo": {"antes": -5, "despues": 1999.6}})",
         "Precio de costo: $-0.05 → $20.00"},
        {"actualizado", "ficha", R"({"activo": {"antes": true, "despues": false}})", "Activo: Sí → No"},
        {"actualizado", "ficha", R"({"telefono": {"antes": null, "despues": "11 5555"}})",
         "Teléfono: (vacío) → 11 5555"},
        {"actualizado", "ficha", R"({"email": {"despues": "a@b"}})", "Email: (vacío) → a@b"},
        {"actualizado", "ficha", R"({"dni": {"sensible": true}})", "DNI: se modificó"},
        {"actualizado", "ficha", R"({"alergias": {"sensible": false, "antes": "a", "despues": "b"}})",
         "Alergias: a → b"},
        {"actualizado", "empleado", R"({"permisos": {"agregados": ["abrir_caja"], "quitados": []}})",
         "Permisos agregados: abrir_caja"},
        {"actualizado", "empleado", R"({"permisos": {"agregados": ["a", "b"], "quitados": ["c"]}})",
         "Permisos agregados: a, b\nPermisos quitados: c"},
        {"actualizado", "empleado", R"({"permisos": {"agregados": null}})", ""},
        // A value that is not an object is written as text by one rule.
        {"actualizado", "ficha", R"({"mi_clave": "x", "activo": true, "porcentaje_descuento": 10,
                                    "duracion_cantidad": 3.0, "limite_periodo": null,
                                    "etiquetas": ["a", 1], "permisos": ["a"]})",
         "mi_clave: x\nActivo: true\nDescuento (%): 10\nDuración: 3\nPeríodo del límite: (vacío)\n"
         "etiquetas: [\"a\",1]\npermisos: [\"a\"]"},
        {"actualizado", "ficha", R"({"observaciones": {"antes": {"x": 1}, "despues": [1, 2]}})",
         "Observaciones: {\"x\":1} → [1,2]"},
        {"actualizado", "ficha", "{}", ""},
    };
    // The JSON text is added to a failure to tell the rows apart, and EXPECT lets the remaining
    // rows run after a mismatch.
    for (const Caso &c : casos) EXPECT_EQ(detalle(c.accion, c.entidad, c.cambios), QString::fromUtf8(c.esperado)) << c.cambios;
}

TEST(DetalleDeCambio, LinesFollowTheOrderOfTheChanges) {
    // These keys are deliberately not in alphabetical order. A JSON object that sorts its keys
    // would give "activo", "dni", "telefono" and fail here.
    EXPECT_EQ(detalle("actualizado", "ficha", R"({"telefono": "1", "activo": false, "dni": "2"})"),
              QStringLiteral("Teléfono: 1\nActivo: false\nDNI: 2"));
}

TEST(FechaDeCambio, WritesTheDateTimeAsGiven) {
    // An entry without a date gives an empty text, not a placeholder.
    EXPECT_EQ(fechaDeCambio(std::nullopt), QString());
    // Single digits are padded with a zero: day 5, month 3 and 9:07 become 05/03 and 09:07.
    EXPECT_EQ(fechaDeCambio(QDateTime(QDate(2026, 3, 5), QTime(9, 7))), QStringLiteral("05/03/2026 09:07"));
    // A late hour in UTC makes a conversion visible: in a zone ahead of UTC, local time would
    // already show 01/01/2026.
    EXPECT_EQ(fechaDeCambio(QDateTime(QDate(2025, 12, 31), QTime(23, 59), Qt::UTC)),
              QStringLiteral("31/12/2025 23:59"))
        << "not converted";
}
