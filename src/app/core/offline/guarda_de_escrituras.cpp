#include "core/offline/guarda_de_escrituras.h"

#include "core/json/json_read.h"
#include "core/offline/archivo_json.h"

#include <QDebug>
#include <QFile>

#include <algorithm>

namespace {

OrderedJson aJson(const EscrituraIncierta &e) {
    OrderedJson j;
    j["id"] = e.id;
    j["tipo"] = e.tipo;
    j["registro_id"] = e.registroId;
    j["descripcion"] = e.descripcion;
    j["monto"] = e.monto ? OrderedJson(*e.monto) : OrderedJson();
    j["cuando"] = e.cuando.toUTC().toString(Qt::ISODateWithMs);
    j["quien"] = e.quien;
    j["ruta"] = e.ruta;
    j["cuerpo"] = e.cuerpo;
    return j;
}

QString texto(const OrderedJson &j, const char *clave) {
    const auto it = j.find(clave);
    if (it == j.end() || !it->is_string()) throw json_read::TypeError(clave);
    return it->get<QString>();
}

EscrituraIncierta deJson(const OrderedJson &j) {
    if (!j.is_object()) throw json_read::TypeError("escritura");
    EscrituraIncierta e;
    e.id = texto(j, "id");
    e.tipo = texto(j, "tipo");
    e.registroId = texto(j, "registro_id");
    e.descripcion = texto(j, "descripcion");
    if (const auto m = j.find("monto"); m != j.end() && !m->is_null()) {
        if (!m->is_number_integer()) throw json_read::TypeError("monto");
        e.monto = m->get<qint64>();
    }
    e.cuando = QDateTime::fromString(texto(j, "cuando"), Qt::ISODateWithMs);
    if (!e.cuando.isValid()) throw json_read::TypeError("cuando");
    e.quien = texto(j, "quien");
    e.ruta = texto(j, "ruta");
    const auto cuerpo = j.find("cuerpo");
    if (cuerpo == j.end() || !cuerpo->is_object() || cuerpo->value("id", std::string()) != e.id.toStdString())
        throw json_read::TypeError("cuerpo");
    e.cuerpo = *cuerpo;
    if (e.id.isEmpty() || !e.ruta.startsWith(QLatin1Char('/'))) throw json_read::TypeError("ruta");
    return e;
}

std::vector<EscrituraIncierta> leer(const QString &archivo) {
    QFile file(archivo);
    if (!file.exists()) return {};
    try {
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("no se pudo abrir");
        const OrderedJson raiz = json::parseOrdered(file.readAll());
        const auto lista = raiz.find("escrituras");
        if (!raiz.is_object() || lista == raiz.end() || !lista->is_array()) throw json_read::TypeError("escrituras");
        std::vector<EscrituraIncierta> escrituras;
        for (const OrderedJson &j : *lista) escrituras.push_back(deJson(j));
        return escrituras;
    } catch (const std::exception &e) {
        // Never overwritten: what it holds may still be needed by a person.
        file.close();
        qWarning().noquote() << "guarda_de_escrituras: archivo ilegible (" << e.what() << ")";
        if (!archivo_json::apartar(archivo, QStringLiteral("ilegible")))
            throw std::runtime_error("guarda_de_escrituras: no se pudo apartar el archivo");
        return {};
    }
}

} // namespace

GuardaDeEscrituras::GuardaDeEscrituras(std::optional<QString> archivo) : archivo_(std::move(archivo)) {
    if (archivo_) escrituras_ = leer(*archivo_);
}

std::optional<EscrituraIncierta> GuardaDeEscrituras::pendiente(const QString &tipo, const QString &registroId) const {
    for (const EscrituraIncierta &e : escrituras_)
        if (e.tipo == tipo && e.registroId == registroId) return e;
    return std::nullopt;
}

bool GuardaDeEscrituras::contiene(const QString &id) const {
    return std::any_of(escrituras_.begin(), escrituras_.end(), [&](const EscrituraIncierta &e) { return e.id == id; });
}

void GuardaDeEscrituras::guardar(EscrituraIncierta escritura) {
    const auto it = std::find_if(escrituras_.begin(), escrituras_.end(),
                                 [&](const EscrituraIncierta &e) { return e.id == escritura.id; });
    if (it != escrituras_.end()) {
        if (*it == escritura) return;
        *it = std::move(escritura);
    } else {
        escrituras_.push_back(std::move(escritura));
    }
    escribir();
}

void GuardaDeEscrituras::olvidar(const QString &id) {
    const auto n = std::erase_if(escrituras_, [&](const EscrituraIncierta &e) { return e.id == id; });
    if (n > 0) escribir();
}

void GuardaDeEscrituras::olvidarDe(const QString &tipo, const QString &registroId) {
    const auto n = std::erase_if(escrituras_, [&](const EscrituraIncierta &e) { return e.tipo == tipo && e.registroId == registroId; });
    if (n > 0) escribir();
}

void GuardaDeEscrituras::escribir() const {
    if (!archivo_) return;
    if (escrituras_.empty()) return archivo_json::borrar(*archivo_);
    OrderedJson lista = OrderedJson::array();
    for (const EscrituraIncierta &e : escrituras_) lista.push_back(aJson(e));
    archivo_json::escribir(*archivo_, OrderedJson{{"escrituras", lista}});
}
