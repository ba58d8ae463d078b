/*
 * Keeps one membership charge per member in memory and mirrors the held ones to a JSON file of the
 * business. build loads the file; guardar and olvidar edit a copy of the map and pass it to
 * cambiar, which publishes it and then decides whether the file needs writing. Whether a charge
 * reaches the disk depends on retenido(), which is applied both when writing and when reading.
 * Without a business directory the notifier works in memory only.
 */
#include "controllers/cobro_membresia.h"

#include "controllers/cobro_guardado.h"
#include "core/json/json_read.h"
#include "core/offline/archivo_json.h"

#include <QDebug>
#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

constexpr auto kArchivoMembresias = "cobros_membresia.json";

template <typename T> OrderedJson textoOpcional(const std::optional<T> &v) { return v ? OrderedJson(*v) : OrderedJson(); }

// Loads everything or nothing: one bad entry discards those already read, and the whole file is
// set aside.
std::map<QString, CobroMembresia> leerCobros(const QString &archivo) {
    QFile file(archivo);
    if (!file.exists() || !file.open(QIODevice::ReadOnly)) return {};
    try {
        using namespace json_read;
        const Json raiz = json::parse(file.readAll());
        std::map<QString, CobroMembresia> cobros;
        for (const Json &c : array(object(raiz), "cobros")) {
            CobroMembresia cobro;
            cobro.socioNombre = optText(c, "socio_nombre"); // absent in files of earlier versions
            cobro.asignacionId = optText(c, "asignacion_id");
            cobro.servicioId = optText(c, "servicio_id");
            cobro.formaPago = text(c, "forma_pago");
            cobro.ordenId = optText(c, "orden_id");
            cobro.sinRespuesta = boolean(c, "sin_respuesta");
            if (const Json *i = optMember(c, "intento_point"))
                cobro.intentoPoint = IntentoPoint{text(*i, "id"), text(*i, "terminal_id"), integer(*i, "monto")};
            // The member's id is the map key, so if the file repeats one, the later entry wins.
            if (cobro.retenido()) cobros[text(c, "socio_id")] = std::move(cobro);
        }
        return cobros;
    } catch (const std::exception &e) {
        // Set aside, never overwritten: it may hold a card already charged.
        qWarning() << "cobro_membresia: archivo ilegible:" << e.what();
        // Closed first so that the move below does not meet a file still open.
        file.close();
        archivo_json::apartar(archivo, QStringLiteral("ilegible"));
        return {};
    }
}

void escribirCobros(const QString &archivo, const std::map<QString, CobroMembresia> &cobros) {
    OrderedJson lista = OrderedJson::array();
    for (const auto &[socioId, c] : cobros) {
        // A charge that is not held may still change and costs nothing to lose, so it stays in
        // memory only.
        if (!c.retenido()) continue;
        OrderedJson j;
        j["socio_id"] = socioId;
        j["socio_nombre"] = textoOpcional(c.socioNombre);
        j["asignacion_id"] = textoOpcional(c.asignacionId);
        j["servicio_id"] = textoOpcional(c.servicioId);
        j["forma_pago"] = c.formaPago;
        j["orden_id"] = textoOpcional(c.ordenId);
        // An attempt under way is saved as unanswered. With enviando true and sinRespuesta false
        // the file gets true; the next run reads sinRespuesta true and enviando false, and the
        // charge is still held.
        j["sin_respuesta"] = c.sinRespuesta || c.enviando;
        if (c.intentoPoint)
            j["intento_point"] = {{"id", c.intentoPoint->id.toStdString()},
                                  {"terminal_id", c.intentoPoint->terminalId.toStdString()},
                                  {"monto", c.intentoPoint->monto}};
        lista.push_back(std::move(j));
    }
    // Leaves no file behind once the last held charge is gone.
    if (lista.empty()) {
        archivo_json::borrar(archivo);
        return;
    }
    archivo_json::escribir(archivo, OrderedJson{{"cobros", lista}});
}

} // namespace

// archivo_ is remembered for the later writes of cambiar; while it is empty, nothing is saved.
std::map<QString, CobroMembresia> CobrosMembresiaNotifier::build() {
    if (const auto directorio = cobro_guardado::directorioDeLaSesion(ref())) {
        archivo_ = QDir(*directorio).filePath(QString::fromLatin1(kArchivoMembresias));
        return leerCobros(*archivo_);
    }
    return {};
}

// Returns a copy, so changing it has no effect until it is passed back to guardar.
std::optional<CobroMembresia> CobrosMembresiaNotifier::de(const QString &socioId) const {
    const std::map<QString, CobroMembresia> cobros = state();
    const auto it = cobros.find(socioId);
    if (it == cobros.end()) return std::nullopt;
    return it->second;
}

// Replaces the member's whole entry; fields the caller leaves out are not merged from the old one.
void CobrosMembresiaNotifier::guardar(const QString &socioId, CobroMembresia cobro) {
    auto nuevo = state();
    nuevo[socioId] = std::move(cobro);
    cambiar(std::move(nuevo));
}

void CobrosMembresiaNotifier::olvidar(const QString &socioId) {
    // An unknown member causes neither a state change nor a write.
    if (!state().contains(socioId)) return;
    auto nuevo = state();
    nuevo.erase(socioId);
    cambiar(std::move(nuevo));
}

// The file is rewritten if a charge was held before or is held now. The "before" half is needed
// when the last one is forgotten: antes is true, ahora is false, and the write finds an empty list
// and removes the file. With both false the disk is not touched.
void CobrosMembresiaNotifier::cambiar(std::map<QString, CobroMembresia> nuevo) {
    const auto retenido = [](const std::map<QString, CobroMembresia> &cobros) {
        return std::any_of(cobros.begin(), cobros.end(), [](const auto &e) { return e.second.retenido(); });
    };
    // Must be taken before setState, which replaces the map it looks at.
    const bool antes = retenido(state());
    setState(std::move(nuevo));
    const bool ahora = retenido(state());
    if (archivo_ && (antes || ahora)) escribirCobros(*archivo_, state());
}

namespace cobro_membresia {

const state::NotifierProvider<CobrosMembresiaNotifier> cobrosMembresiaProvider{
    {.name = QStringLiteral("cobrosMembresiaProvider"), .sessionScoped = true}};

} // namespace cobro_membresia
