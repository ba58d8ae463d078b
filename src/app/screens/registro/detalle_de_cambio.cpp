/*
 * Turns one change-log entry into Spanish text for display. detalleDeCambio looks at the action
 * first: known actions give a fixed sentence, sometimes completed with members of "cambios", and
 * other actions give the lines of the changed fields. lineaDeCambio writes the text of one field,
 * choosing between permission lists, a plain value, a hidden value and a before/after pair. The
 * JSON helpers below it return null for a missing member, and the text helpers accept that null,
 * so an incomplete entry still yields a sentence. Apart from tables built on first use, no state
 * is kept between calls.
 */
#include "screens/registro/detalle_de_cambio.h"

#include "core/formato/dinero.h"
#include "models/socio_cambio_model.h"

#include <QHash>
#include <QStringList>

#include <cmath>

namespace {

// Different keys may share a label, as "dni" and "dni_cuit" or "estado" and "status" do. A key
// without an entry here is not lost: lineaDeCambio falls back to the key itself as the label.
const QHash<QString, QString> &etiquetasDeCambio() {
    static const QHash<QString, QString> etiquetas{
        {"nombre", "Nombre"},
        {"dni", "DNI"},
        {"dni_cuit", "DNI"},
        {"telefono", "Teléfono"},
        {"email", "Email"},
        {"direccion", "Dirección"},
        {"activo", "Activo"},
        {"fecha_nacimiento", "Nacimiento"},
        {"sexo", "Sexo"},
        {"contacto_emergencia_nombre", "Contacto de emergencia"},
        {"contacto_emergencia_telefono", "Teléfono de emergencia"},
        {"contacto_emergencia_vinculo", "Vínculo de emergencia"},
        {"observaciones", "Observaciones"},
        {"apto_medico_vence", "Vencimiento del apto"},
        {"alerta_salud", "Alerta de salud"},
        {"consentimiento_salud_at", "Autorización de datos de salud"},
        {"consentimiento_salud_user_id", "Registró la autorización"},
        {"grupo_sanguineo", "Grupo sanguíneo"},
        {"obra_social", "Obra social"},
        {"numero_afiliado", "N.º de afiliado"},
        {"alergias", "Alergias"},
        {"condiciones_medicas", "Condiciones médicas"},
        {"medicacion", "Medicación"},
        {"lesiones", "Lesiones"},
        {"restricciones", "Restricciones"},
        {"observaciones_medicas", "Observaciones médicas"},
        {"porcentaje_descuento", "Descuento (%)"},
        {"estado", "Estado"},
        {"precio", "Precio"},
        {"precio_venta", "Precio de venta"},
        {"precio_costo", "Precio de costo"},
        {"precio_promocional", "Precio promocional"},
        {"descripcion", "Descripción"},
        {"duracion_cantidad", "Duración"},
        {"duracion_unidad", "Unidad de duración"},
        {"limite_ingresos", "Límite de ingresos"},
        {"limite_periodo", "Período del límite"},
        {"tolerancia_dias", "Días de tolerancia"},
        {"aviso_dias", "Días de aviso"},
        {"role", "Rol"},
        {"status", "Estado"},
        {"comision_porcentaje", "Comisión (%)"},
    };
    return etiquetas;
}

// Numbers under these keys are amounts in cents. Percentages such as "porcentaje_descuento" must
// stay out, or 10 would be shown as ten cents.
bool esClaveDeDinero(const QString &clave) {
    return clave == QLatin1String("precio") || clave == QLatin1String("precio_venta") ||
           clave == QLatin1String("precio_costo") || clave == QLatin1String("precio_promocional");
}

const QString &vacioDeCambio() {
    static const QString vacio = QStringLiteral("(vacío)");
    return vacio;
}

// A value written as text: strings unquoted, integers without ".0", booleans true/false,
// arrays and objects as compact JSON, null (or none) "(vacío)".
QString textoDeValor(const OrderedJson *valor) {
    // A null pointer is a missing member (see miembro); it reads the same as a JSON null.
    if (!valor || valor->is_null()) return vacioDeCambio();
    if (valor->is_string()) return QString::fromStdString(valor->get<std::string>());
    if (valor->is_number_integer()) return QString::fromStdString(valor->dump());
    if (valor->is_number_float()) {
        const double d = valor->get<double>();
        // 30.0 prints as "30", while 12.5 goes on to the general format below. The finite test and
        // the 1e15 limit keep the cast within qint64, where an out-of-range double would be
        // undefined behaviour.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    if (valor->is_boolean()) return valor->get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    return QString::fromStdString(valor->dump());
}

// Cents of a number under a money key, rounded half away from zero when it has a fraction.
qint64 centavosDeNumero(const OrderedJson &valor) {
    // is_number_integer is true for signed and unsigned numbers alike, so the stored kind decides
    // which getter is used.
    if (valor.is_number_integer()) return valor.is_number_unsigned() ? qint64(valor.get<quint64>()) : valor.get<qint64>();
    const double d = valor.get<double>();
    // Infinity and NaN have no integer value, so they count as 0 instead of reaching the cast.
    if (!std::isfinite(d)) return 0;
    return qint64(std::round(d));
}

// One side of a change: "(vacío)", "$5.00" under a money key, "Sí"/"No", or the value as text.
QString valorDeCambio(const QString &clave, const OrderedJson *valor) {
    if (!valor || valor->is_null()) return vacioDeCambio();
    // The type is tested as well as the key: text under "precio" is shown as it stands. The number
    // 500 becomes "$5.00" under "precio" but "500" under "limite_ingresos".
    if (valor->is_number() && esClaveDeDinero(clave)) return dinero::texto(centavosDeNumero(*valor));
    // Must come before textoDeValor, which would write true or false.
    if (valor->is_boolean()) return valor->get<bool>() ? QStringLiteral("Sí") : QStringLiteral("No");
    return textoDeValor(valor);
}

// The result points into objeto and owns nothing, so it is valid only while objeto lives
// unchanged. A member that exists with a JSON null gives a non-null pointer, which is why callers
// test for both.
const OrderedJson *miembro(const OrderedJson &objeto, const char *clave) {
    if (!objeto.is_object()) return nullptr;
    const auto it = objeto.find(clave);
    return it == objeto.end() ? nullptr : &*it;
}

// The texts of an array of permission keys (none when absent or null).
QStringList clavesDePermisos(const OrderedJson &permisos, const char *clave) {
    QStringList out;
    // A value that is not an array is treated like an absent one and gives no keys.
    if (const OrderedJson *lista = miembro(permisos, clave); lista && lista->is_array())
        for (const OrderedJson &p : *lista) out << textoDeValor(&p);
    return out;
}

// Writes up to two lines, added before removed, and leaves out a line whose list is empty. With
// "agregados" holding a and b and no "quitados", the result is "Permisos agregados: a, b".
QString lineaDePermisos(const OrderedJson &permisos) {
    QStringList lineas;
    const QStringList agregados = clavesDePermisos(permisos, "agregados");
    const QStringList quitados = clavesDePermisos(permisos, "quitados");
    if (!agregados.isEmpty()) lineas << QStringLiteral("Permisos agregados: ") + agregados.join(QStringLiteral(", "));
    if (!quitados.isEmpty()) lineas << QStringLiteral("Permisos quitados: ") + quitados.join(QStringLiteral(", "));
    return lineas.join(QLatin1Char('\n'));
}

// For "precio" with "antes" 500 and "despues" null the line is "Precio: $5.00 → (vacío)".
QString lineaDeCambio(const QString &clave, const OrderedJson &valor) {
    if (clave == QLatin1String("permisos") && valor.is_object()) return lineaDePermisos(valor);
    const QString etiqueta = etiquetasDeCambio().value(clave, clave);
    if (!valor.is_object()) return etiqueta + QStringLiteral(": ") + textoDeValor(&valor);
    // Tested before "antes" and "despues" are read, so a sensitive field tells that it changed and
    // never shows its values. Only the JSON boolean true counts, not the text "true".
    if (const OrderedJson *sensible = miembro(valor, "sensible"); sensible && *sensible == true)
        return etiqueta + QStringLiteral(": se modificó");
    return etiqueta + QStringLiteral(": ") + valorDeCambio(clave, miembro(valor, "antes")) + QStringLiteral(" → ") +
           valorDeCambio(clave, miembro(valor, "despues"));
}

QString detalleDeCreacion(const QString &entidad) {
    static const QHash<QString, QString> textos{
        {"ficha", "Creó la ficha"},
        {"membresia", "Asignó un servicio"},
        {"servicio", "Creó el servicio"},
        {"articulo", "Creó el artículo"},
        {"empleado", "Creó el empleado"},
        {"tablet", "Activó el modo ingreso"},
        {"configuracion", "Configuró los ingresos"},
    };
    // A kind of record without its own sentence is described as a member.
    return textos.value(entidad, QStringLiteral("Creó el socio"));
}

} // namespace

namespace registro_cambios_screen {

QString detalleDeCambio(const SocioCambioModel &cambio) {
    const QString &accion = cambio.accion;
    if (accion == QLatin1String("creado")) return detalleDeCreacion(cambio.entidad);
    if (accion == QLatin1String("eliminado")) return QStringLiteral("Lo eliminó");
    // With "numero" 12 and "motivo" "duplicada" this gives "Anuló la venta #12: duplicada"; a
    // missing member appears as "(vacío)".
    if (accion == QLatin1String("anulada"))
        return QStringLiteral("Anuló la venta #") + textoDeValor(miembro(cambio.cambios, "numero")) +
               QStringLiteral(": ") + textoDeValor(miembro(cambio.cambios, "motivo"));
    if (accion == QLatin1String("desactivada")) return QStringLiteral("Desactivó el modo ingreso");
    if (accion == QLatin1String("ingreso_manual")) {
        const OrderedJson *nota = miembro(cambio.cambios, "nota");
        // Without this test an entry that has no note would end in "(vacío)".
        if (!nota || nota->is_null()) return QStringLiteral("Lo dejó pasar a mano");
        return QStringLiteral("Lo dejó pasar a mano: ") + textoDeValor(nota);
    }
    // Reached by actions not matched above. Fields are written in the order "cambios" holds them;
    // no fields give an empty text, and "permisos" may add two lines by itself.
    QStringList lineas;
    for (const auto &[clave, valor] : cambio.cambios.items())
        lineas << lineaDeCambio(QString::fromStdString(clave), valor);
    return lineas.join(QLatin1Char('\n'));
}

QString fechaDeCambio(const std::optional<QDateTime> &momento) {
    // An optional that holds an invalid date-time counts as none.
    if (!momento || !momento->isValid()) return QString();
    return momento->toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

} // namespace registro_cambios_screen
