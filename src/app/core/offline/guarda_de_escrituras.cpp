/*
 * Keeps a list of writes in memory and mirrors it to a JSON file, rewritten whole after a change.
 * Two members share the state: escrituras_ holds each kept write, and enviandose_ holds the ids
 * this run is awaiting and never reaches the disk. A write enters both through enviar, then leaves
 * enviandose_ through sinRespuesta or both through olvidar. Since enviandose_ starts empty, each
 * write read back after a restart counts as one of unknown outcome. Loading checks entries one by
 * one, so a bad one does not take the others with it.
 */
#include "core/offline/guarda_de_escrituras.h"

#include "core/json/json_read.h"
#include "core/offline/archivo_json.h"

#include <QDebug>
#include <QFile>

#include <algorithm>
#include <stdexcept>

namespace {

// deJson must accept what this writes: a missing amount goes out as null, and "enviando" is left
// out when false.
OrderedJson aJson(const EscrituraIncierta &e) {
    OrderedJson j;
    j["id"] = e.id;
    j["tipo"] = e.tipo;
    j["registro_id"] = e.registroId;
    j["descripcion"] = e.descripcion;
    j["monto"] = e.monto ? OrderedJson(*e.monto) : OrderedJson();
    // Stored in UTC with milliseconds, so the same instant is read back even if the machine's time
    // zone changes.
    j["cuando"] = e.cuando.toUTC().toString(Qt::ISODateWithMs);
    j["quien"] = e.quien;
    j["ruta"] = e.ruta;
    j["cuerpo"] = e.cuerpo;
    if (e.enviando) j["enviando"] = true;
    return j;
}

// A missing key and a value that is not text both throw; an empty text passes, as "registro_id"
// may be empty.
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
    // An absent or null amount means none. 1000 is accepted, but 1000.5 or "1000" makes the entry
    // unreadable.
    if (const auto m = j.find("monto"); m != j.end() && !m->is_null()) {
        if (!m->is_number_integer()) throw json_read::TypeError("monto");
        e.monto = m->get<qint64>();
    }
    e.cuando = QDateTime::fromString(texto(j, "cuando"), Qt::ISODateWithMs);
    if (!e.cuando.isValid()) throw json_read::TypeError("cuando");
    e.quien = texto(j, "quien");
    e.ruta = texto(j, "ruta");
    const auto cuerpo = j.find("cuerpo");
    // The body is sent again as it stands, so its own "id" must be the entry's; with another id
    // the service could record the write twice. A body without "id" compares as an empty text and
    // fails here too, unless the entry's id is empty, which the check below refuses.
    if (cuerpo == j.end() || !cuerpo->is_object() || cuerpo->value("id", std::string()) != e.id.toStdString())
        throw json_read::TypeError("cuerpo");
    e.cuerpo = *cuerpo;
    if (e.id.isEmpty() || !e.ruta.startsWith(QLatin1Char('/'))) throw json_read::TypeError("ruta");
    if (const auto enviando = j.find("enviando"); enviando != j.end()) {
        if (!enviando->is_boolean()) throw json_read::TypeError("enviando");
        e.enviando = enviando->get<bool>();
    }
    return e;
}

struct Lectura {
    std::vector<EscrituraIncierta> escrituras;
    bool entera = true; // every entry could be read
};

// A file that does not open, is not JSON or has no "escrituras" list throws as a whole. A single
// bad entry only clears `entera`, and reading goes on.
Lectura leer(QFile &file) {
    Lectura lectura;
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("no se pudo abrir");
    const OrderedJson raiz = json::parseOrdered(file.readAll());
    const auto lista = raiz.is_object() ? raiz.find("escrituras") : raiz.end();
    if (lista == raiz.end() || !lista->is_array()) throw json_read::TypeError("escrituras");
    for (const OrderedJson &j : *lista) {
        try {
            lectura.escrituras.push_back(deJson(j));
        } catch (const std::exception &e) {
            qWarning().noquote() << "guarda_de_escrituras: escritura ilegible (" << e.what() << ")";
            lectura.entera = false;
        }
    }
    return lectura;
}

} // namespace

GuardaDeEscrituras::GuardaDeEscrituras(std::optional<QString> archivo) : archivo_(std::move(archivo)) {
    if (!archivo_) return;
    QFile file(*archivo_);
    if (!file.exists()) return;
    Lectura lectura;
    try {
        lectura = leer(file);
    } catch (const std::exception &e) {
        qWarning().noquote() << "guarda_de_escrituras: archivo ilegible (" << e.what() << ")";
        lectura = {{}, false};
    }
    // Closed before it may be set aside, because some platforms refuse to rename an open file.
    file.close();
    escrituras_ = std::move(lectura.escrituras);
    if (lectura.entera) return;
    // Never overwritten: what it holds may still be needed by a person. What could be read of
    // it goes on in a new file.
    const std::optional<QString> aparte = archivo_json::apartar(*archivo_, QStringLiteral("ilegible"));
    // Going on would let the next escribir replace the file that has to be preserved.
    if (!aparte) throw std::runtime_error("guarda_de_escrituras: no se pudo apartar el archivo");
    apartados_.push_back(*aparte);
    // With three entries of which one is unreadable, the file set aside holds all three and the
    // new one the other two.
    escribir();
}

// Order comes from the list itself: poner adds at the end and replaces in place, so a write sent
// again keeps its position.
std::vector<EscrituraIncierta> GuardaDeEscrituras::todas() const {
    std::vector<EscrituraIncierta> inciertas;
    for (const EscrituraIncierta &e : escrituras_)
        if (!enviandose_.contains(e.id)) inciertas.push_back(e);
    return inciertas;
}

std::optional<EscrituraIncierta> GuardaDeEscrituras::pendiente(const QString &tipo, const QString &registroId) const {
    for (const EscrituraIncierta &e : escrituras_)
        if (e.tipo == tipo && e.registroId == registroId && !enviandose_.contains(e.id)) return e;
    return std::nullopt;
}

std::optional<EscrituraIncierta> GuardaDeEscrituras::enviandose(const QString &tipo, const QString &registroId) const {
    for (const EscrituraIncierta &e : escrituras_)
        if (e.tipo == tipo && e.registroId == registroId && enviandose_.contains(e.id)) return e;
    return std::nullopt;
}

bool GuardaDeEscrituras::contiene(const QString &id) const {
    return std::any_of(escrituras_.begin(), escrituras_.end(), [&](const EscrituraIncierta &e) { return e.id == id; });
}

// The id joins enviandose_ only after the file is written, so a failed save leaves both members as
// they were and the caller sees the exception before any request is made.
void GuardaDeEscrituras::enviar(EscrituraIncierta escritura) {
    escritura.enviando = true;
    const QString id = escritura.id;
    // Sent again, it keeps the time it was first made.
    for (const EscrituraIncierta &e : escrituras_)
        if (e.id == id) escritura.cuando = e.cuando;
    // A full copy, since poner may either append or replace and both have to be undone when the
    // disk write fails.
    std::vector<EscrituraIncierta> antes = escrituras_;
    poner(std::move(escritura));
    if (!escribir()) {
        escrituras_ = std::move(antes);
        throw std::runtime_error("no se pudo guardar la operación en este equipo antes de enviarla");
    }
    enviandose_.insert(id);
}

// Taking the id out of enviandose_ is what makes pendiente and todas show the write again. The
// file is rewritten only if the entry was still marked as being sent, so a second call costs
// nothing.
void GuardaDeEscrituras::sinRespuesta(const QString &id) {
    enviandose_.remove(id);
    for (EscrituraIncierta &e : escrituras_)
        if (e.id == id && e.enviando) {
            e.enviando = false;
            escribir();
        }
}

void GuardaDeEscrituras::guardar(EscrituraIncierta escritura) {
    if (poner(std::move(escritura))) escribir();
}

bool GuardaDeEscrituras::poner(EscrituraIncierta escritura) {
    const auto it = std::find_if(escrituras_.begin(), escrituras_.end(),
                                 [&](const EscrituraIncierta &e) { return e.id == escritura.id; });
    if (it == escrituras_.end()) {
        escrituras_.push_back(std::move(escritura));
        return true;
    }
    // An identical entry reports no change, which spares guardar a disk write.
    if (*it == escritura) return false;
    *it = std::move(escritura);
    return true;
}

void GuardaDeEscrituras::olvidar(const QString &id) {
    enviandose_.remove(id);
    // An id that is not kept erases nothing and leaves the file untouched.
    const auto n = std::erase_if(escrituras_, [&](const EscrituraIncierta &e) { return e.id == id; });
    if (n > 0) escribir();
}

void GuardaDeEscrituras::olvidarDe(const QString &tipo, const QString &registroId) {
    const auto n = std::erase_if(escrituras_, [&](const EscrituraIncierta &e) { return e.tipo == tipo && e.registroId == registroId; });
    if (n > 0) escribir();
}

// Without a file, memory is the only store and the save counts as done. An empty list deletes the
// file, and the constructor takes a missing file as no writes.
bool GuardaDeEscrituras::escribir() const {
    if (!archivo_) return true;
    if (escrituras_.empty()) return archivo_json::borrar(*archivo_);
    OrderedJson lista = OrderedJson::array();
    for (const EscrituraIncierta &e : escrituras_) lista.push_back(aJson(e));
    return archivo_json::escribir(*archivo_, OrderedJson{{"escrituras", lista}});
}
