/*
 * Turns the typed form data into the request body, and the stored configuration and test results
 * into step states and sentences. Each function works from its arguments alone, so the page can
 * call them in any order and as often as it renders. The two date helpers mirror each other: a
 * start date typed as "5/3/2019" is sent as "2019-03-05" and shown again as "05/03/2019".
 */
#include "screens/perfil/arca_texto.h"

#include <QRegularExpression>
#include <QStringList>

namespace arca_texto {

// The captured groups are day, month and year, and they are joined in reverse. A lone digit is
// padded to two, since the ISO form has fixed positions that deIso() cuts by.
std::optional<QString> aIso(const QString &texto) {
    static const QRegularExpression fecha(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QRegularExpressionMatch m = fecha.match(texto.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(3) + QLatin1Char('-') + m.captured(2).rightJustified(2, QLatin1Char('0')) + QLatin1Char('-') +
           m.captured(1).rightJustified(2, QLatin1Char('0'));
}

// Cuts by position without checking, so the text must start with yyyy-MM-dd; anything after the
// tenth character is dropped.
QString deIso(const QString &fecha) { return fecha.mid(8, 2) + QLatin1Char('/') + fecha.mid(5, 2) + QLatin1Char('/') + fecha.left(4); }

namespace {

// A default-built OrderedJson is null, so a field holding just blanks is sent as null and not as
// "".
OrderedJson textoONulo(const QString &texto) {
    const QString t = texto.trimmed();
    return t.isEmpty() ? OrderedJson() : OrderedJson(t);
}

} // namespace

OrderedJson cuerpoDeConfiguracion(const DatosFiscales &d, std::optional<bool> activo) {
    QString cuit = d.cuit;
    cuit.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    bool esNumero = false;
    // The flag turns false for a blank, for "12a" and for a number too large for 64 bits; those
    // cases send 0.
    const qint64 puntoVenta = d.puntoVenta.trimmed().toLongLong(&esNumero);
    const std::optional<QString> inicio = aIso(d.inicioActividades);
    OrderedJson body;
    body["cuit"] = cuit;
    body["razon_social"] = d.razonSocial.trimmed();
    body["condicion_iva"] = d.condicionIva;
    body["punto_venta"] = esNumero ? puntoVenta : 0;
    body["concepto"] = d.concepto;
    body["ambiente"] = d.ambiente;
    body["domicilio"] = textoONulo(d.domicilio);
    body["ingresos_brutos"] = textoONulo(d.ingresosBrutos);
    body["inicio_actividades"] = inicio ? OrderedJson(*inicio) : OrderedJson();
    // Without a value the key is left out altogether, so a save of the data alone says nothing
    // about the switch.
    if (activo) body["activo"] = *activo;
    return body;
}

// Each step opens the next. With a certificate loaded but invoicing off the result is {done,
// enabled}, {done, enabled}, {not done, enabled}; with nothing stored, just the first step is
// enabled. The tests of existe come first because c is dereferenced after them.
std::array<EstadoDePaso, 3> pasos(const std::optional<ArcaConfiguracionModel> &c) {
    const bool existe = c.has_value();
    const bool certificado = existe && c->tieneCertificado;
    return {EstadoDePaso{existe, true}, EstadoDePaso{certificado, existe},
            EstadoDePaso{existe && c->activo, certificado}};
}

QString textoDePrueba(const ArcaRepository::Prueba &prueba) {
    if (!prueba.ok) return prueba.mensaje;
    QStringList ultimos;
    // Pairs such as B with 12 and C with 7 end up as "factura B 12, factura C 7."
    for (const auto &[tipo, numero] : prueba.ultimos)
        ultimos << QStringLiteral("factura ") + tipo + QLatin1Char(' ') + QString::number(numero);
    return prueba.mensaje + QStringLiteral(" Último número autorizado: ") + ultimos.join(QStringLiteral(", ")) +
           QLatin1Char('.');
}

QString textoDeCertificado(const ArcaConfiguracionModel &c) {
    QString texto = QStringLiteral("Certificado cargado");
    if (c.certificadoVence) texto += QStringLiteral(", vence el ") + c.certificadoVence->toString(QStringLiteral("d/M/yyyy"));
    return texto + QLatin1Char('.');
}

QString subtituloDeActivacion(const ArcaConfiguracionModel &c) {
    if (!c.activo) return QStringLiteral("Activala cuando la prueba de conexión dé bien.");
    QString texto = QStringLiteral("Al cobrar aparece la opción de hacer factura");
    // Any environment other than "produccion" is worded as a trial.
    if (c.ambiente != QLatin1String("produccion")) texto += QStringLiteral(" (de prueba)");
    return texto + QLatin1Char('.');
}

} // namespace arca_texto
