/*
 * Turns a refused operation into one line of text for people: its label, local time and reason.
 * linea joins the parts, and the reason comes from the stored error, which may be JSON or plain
 * text.
 */
#include "core/offline/operacion_rechazada.h"

#include "core/json/json.h"

namespace operacion_rechazada {

namespace {
constexpr qsizetype kMotivoMaximo = 160;
}

QString etiqueta(const QString &tipo) {
    static const std::pair<const char *, const char *> kEtiquetas[] = {
        {"crear_venta", "Venta"},
        {"abrir_caja", "Apertura de caja"},
        {"registrar_movimiento", "Movimiento de caja"},
        {"cerrar_caja", "Cierre de caja"},
        {"crear_cliente", "Alta de cliente"},
    };
    for (const auto &[clave, texto] : kEtiquetas)
        if (tipo == QLatin1String(clave)) return QString::fromUtf8(texto);
    // A kind without a label is shown by its own name.
    return tipo;
}

QString motivo(const QString &ultimoError) {
    QString texto = ultimoError.trimmed();
    Json body;
    // Text that is not JSON leaves `body` null, so the error is used as it stands.
    try {
        body = json::parse(texto.toUtf8());
    } catch (const Json::parse_error &) {
    }
    if (body.is_object()) {
        const auto message = body.find("message");
        if (message != body.end() && message->is_string() && !message->get_ref<const std::string &>().empty())
            texto = message->get<QString>();
    }
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (texto.isEmpty()) return QStringLiteral("Error desconocido");
    // A reason of 200 characters keeps its first 159 plus the ellipsis, 160 in all.
    if (texto.size() > kMotivoMaximo) texto = texto.left(kMotivoMaximo - 1) + QChar(0x2026);
    return texto;
}

QString linea(const OperacionRechazada &operacion) {
    return etiqueta(operacion.tipo) + QStringLiteral(", ") +
           operacion.ocurridaEn.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")) + QStringLiteral(": ") +
           motivo(operacion.ultimoError);
}

} // namespace operacion_rechazada
