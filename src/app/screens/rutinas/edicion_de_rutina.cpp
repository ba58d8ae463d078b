/*
 * Holds the editable state of a routine and the rules for changing it, with no widgets involved. A
 * routine is loaded into drafts whose fields are plain texts, edited there, and turned back into
 * JSON by cuerpo(). All days share one vector in which each entry carries its day, so the order
 * within a day is simply the order of its entries in that vector. Adding, moving and removing a
 * day act on the selected day.
 */
#include "screens/rutinas/edicion_de_rutina.h"

#include "models/rutina_model.h"

#include <algorithm>

namespace {

// The inverse of the value_or(QString()) used when loading: a missing value is shown as an empty
// text and goes back as missing.
std::optional<QString> noVacio(const QString &texto) { return texto.isEmpty() ? std::nullopt : std::optional<QString>(texto); }

OrderedJson textoONuloRecortado(const QString &texto) {
    const QString t = texto.trimmed();
    return t.isEmpty() ? OrderedJson(nullptr) : OrderedJson(t);
}

} // namespace

OrderedJson BorradorDeEjercicio::toJson() const {
    RutinaItemModel m;
    m.dia = dia;
    m.nombre = nombre;
    m.ejercicioCodigo = codigo;
    m.ejercicioId = ejercicioId;
    m.grupo = grupo;
    // Only a whole number is accepted: " 4 " gives 4, while "3-4" or an empty text fails to parse
    // and leaves the series unset.
    bool ok = false;
    const qint64 n = series.trimmed().toLongLong(&ok, 10);
    if (ok) m.series = n;
    m.repeticiones = noVacio(repeticiones);
    m.peso = noVacio(peso);
    m.descanso = noVacio(descanso);
    m.notas = noVacio(notas);
    return m.toJson();
}

EdicionDeRutina::EdicionDeRutina(const RutinaModel &rutina) {
    for (const RutinaItemModel &i : rutina.items) {
        BorradorDeEjercicio b;
        // Serials only count up and are not reused after a removal, so an old serial can never
        // name a newer entry.
        b.serial = proximoSerial_++;
        b.dia = i.dia;
        b.nombre = i.nombre;
        b.codigo = i.ejercicioCodigo;
        b.ejercicioId = i.ejercicioId;
        b.grupo = i.grupo;
        // A loaded entry counts as having a picture whenever it refers to an own exercise.
        b.tieneImagen = i.ejercicioId.has_value();
        if (i.series) b.series = QString::number(*i.series);
        b.repeticiones = i.repeticiones.value_or(QString());
        b.peso = i.peso.value_or(QString());
        b.descanso = i.descanso.value_or(QString());
        b.notas = i.notas.value_or(QString());
        items_.push_back(std::move(b));
    }
    // The last day in use sets the count, even with gaps: exercises on days 1 and 3 give three
    // days, with day 2 empty. The result is held within 1 to kMaximoDias, and a routine without
    // exercises keeps the default of one day.
    if (const auto dias = rutina.dias(); !dias.empty()) cantidadDias_ = std::clamp(dias.back(), 1, kMaximoDias);
}

int EdicionDeRutina::cantidadDelDia(int dia) const {
    return static_cast<int>(std::count_if(items_.begin(), items_.end(), [dia](const auto &b) { return b.dia == dia; }));
}

// The pointers lead into items_. Adding or removing entries can invalidate them, and mover() swaps
// the contents beneath them, so use them at once and keep the serial for later. The same goes for
// item().
std::vector<const BorradorDeEjercicio *> EdicionDeRutina::delDia() const {
    std::vector<const BorradorDeEjercicio *> out;
    for (const auto &b : items_)
        if (b.dia == diaSeleccionado_) out.push_back(&b);
    return out;
}

// Returns null when no entry has the serial, for instance after it was removed.
BorradorDeEjercicio *EdicionDeRutina::item(int serial) {
    auto it = std::find_if(items_.begin(), items_.end(), [serial](const auto &b) { return b.serial == serial; });
    return it == items_.end() ? nullptr : &*it;
}

void EdicionDeRutina::seleccionar(int dia) { diaSeleccionado_ = std::clamp(dia, 1, cantidadDias_); }

void EdicionDeRutina::otroDia() {
    if (cantidadDias_ >= kMaximoDias) return;
    diaSeleccionado_ = ++cantidadDias_;
}

void EdicionDeRutina::agregar(const std::vector<EjercicioElegido> &elegidos) {
    for (const EjercicioElegido &e : elegidos) {
        BorradorDeEjercicio b;
        b.serial = proximoSerial_++;
        b.dia = diaSeleccionado_;
        b.nombre = e.nombre;
        b.codigo = e.codigo;
        b.ejercicioId = e.ejercicioId;
        b.grupo = e.grupo;
        b.tieneImagen = e.tieneImagen;
        items_.push_back(std::move(b));
    }
}

void EdicionDeRutina::quitar(int serial) {
    std::erase_if(items_, [serial](const auto &b) { return b.serial == serial; });
}

// Works on places within the day, not in the vector. With entries on days 1, 2, 1 and day 1
// selected, lugares is {0, 2}; moving the second of them by -1 swaps items_[2] with items_[0], and
// the day 2 entry between stays where it is. A serial from another day is not found and nothing
// happens.
void EdicionDeRutina::mover(int serial, int paso) {
    std::vector<size_t> lugares; // places in items_ of the selected day's entries
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].dia == diaSeleccionado_) lugares.push_back(i);
    const auto it = std::find_if(lugares.begin(), lugares.end(), [&](size_t i) { return items_[i].serial == serial; });
    if (it == lugares.end()) return;
    const auto destino = (it - lugares.begin()) + paso;
    if (destino < 0 || destino >= static_cast<std::ptrdiff_t>(lugares.size())) return;
    std::swap(items_[*it], items_[lugares[static_cast<size_t>(destino)]]);
}

// With three days and day 2 selected, day 2's entries go, day 3 becomes day 2 and stays selected
// under that number. With day 3 selected, the selection falls back to 2. The only remaining day
// cannot be removed.
void EdicionDeRutina::quitarDia() {
    if (cantidadDias_ <= 1) return;
    const int dia = diaSeleccionado_;
    std::erase_if(items_, [dia](const auto &b) { return b.dia == dia; });
    for (auto &b : items_)
        if (b.dia > dia) --b.dia;
    --cantidadDias_;
    if (diaSeleccionado_ > cantidadDias_) diaSeleccionado_ = cantidadDias_;
}

// Reports the first problem found, the name before the exercises. A name made only of spaces
// counts as missing.
std::optional<QString> EdicionDeRutina::problema(const QString &nombre, const EdicionDeRutina &edicion) {
    if (nombre.trimmed().isEmpty()) return QStringLiteral("Poné un nombre a la rutina, por ejemplo \"Fuerza 3 días\".");
    if (edicion.items_.empty()) return QStringLiteral("Agregá al menos un ejercicio.");
    return std::nullopt;
}

OrderedJson EdicionDeRutina::cuerpo(const QString &nombre, const QString &objetivo, const QString &notas) const {
    OrderedJson items = OrderedJson::array();
    // items_ is not sorted by day, because agregar() appends to whichever day is selected. One
    // pass per day groups the entries and keeps their order: days 2, 1, 2 come out as the second
    // entry, then the first, then the third.
    for (int dia = 1; dia <= cantidadDias_; ++dia)
        for (const auto &b : items_)
            if (b.dia == dia) items.push_back(b.toJson());
    OrderedJson c;
    c["nombre"] = nombre.trimmed();
    c["objetivo"] = textoONuloRecortado(objetivo);
    c["notas"] = textoONuloRecortado(notas);
    c["items"] = std::move(items);
    return c;
}
