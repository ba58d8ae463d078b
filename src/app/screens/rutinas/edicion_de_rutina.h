#pragma once

// What the routine editor holds, apart from its widgets: the entries of every day in one
// ordered list, the number of days and the selected day, and the rules that change them.
// Each entry has a serial that names it for the life of the editor (its card keeps it).

#include "core/json/json.h"
#include "screens/rutinas/ejercicio_elegido.h"

#include <QString>

#include <optional>
#include <vector>

struct RutinaModel;

struct BorradorDeEjercicio {
    int serial = 0;
    int dia = 1;
    QString nombre;
    std::optional<QString> codigo;
    std::optional<QString> ejercicioId;
    std::optional<QString> grupo;
    bool tieneImagen = false;
    QString series, repeticiones, peso, descanso, notas;

    // The exercise object the service takes: "series" a whole number or null, the free texts
    // trimmed and null when empty.
    OrderedJson toJson() const;
};

class EdicionDeRutina {
public:
    static constexpr int kMaximoDias = 7;

    // A new routine: one day, no entries.
    EdicionDeRutina() = default;
    // The routine's exercises in their order; as many days as its highest day.
    explicit EdicionDeRutina(const RutinaModel &rutina);

    const std::vector<BorradorDeEjercicio> &items() const { return items_; }
    int cantidadDias() const { return cantidadDias_; }
    int diaSeleccionado() const { return diaSeleccionado_; }
    int cantidadDelDia(int dia) const;
    // The entries of the selected day, in list order.
    std::vector<const BorradorDeEjercicio *> delDia() const;
    BorradorDeEjercicio *item(int serial);

    void seleccionar(int dia);
    // Adds a day (up to seven) and selects it.
    void otroDia();
    // One new entry per exercise, in order, at the end, on the selected day.
    void agregar(const std::vector<EjercicioElegido> &elegidos);
    void quitar(int serial);
    // Swaps the entry with its neighbour of the same day `paso` places away (-1 up, +1 down);
    // nothing when there is none.
    void mover(int serial, int paso);
    // Drops the selected day's entries, moves later days one back, and keeps the selection on
    // the day that followed (or the new last day).
    void quitarDia();

    // Why the routine cannot be saved yet, or none.
    static std::optional<QString> problema(const QString &nombre, const EdicionDeRutina &edicion);
    // {"nombre", "objetivo", "notas", "items"}: the items by day, in list order within a day.
    OrderedJson cuerpo(const QString &nombre, const QString &objetivo, const QString &notas) const;

private:
    std::vector<BorradorDeEjercicio> items_;
    int cantidadDias_ = 1;
    int diaSeleccionado_ = 1;
    int proximoSerial_ = 1;
};
