#pragma once

// A member's training routine, its exercises, the gym's own exercises and a routine's share
// link, as the service keeps them. Readers are strict: a missing required key or a value of
// another type fails with json_read::TypeError.

#include "core/json/json.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// One exercise of a routine: a catalogue exercise (by code) or one of the gym's own (by id).
struct RutinaItemModel {
    int dia = 1; // 1 to 7: a stored day below 1 reads as 1, above 7 as 7
    QString nombre;
    std::optional<QString> ejercicioCodigo;
    std::optional<QString> ejercicioId;
    std::optional<QString> grupo;
    std::optional<qint64> series;
    std::optional<QString> repeticiones;
    std::optional<QString> peso;
    std::optional<QString> descanso;
    std::optional<QString> notas;

    static RutinaItemModel fromJson(const Json &json);
    // The ten keys in their order, every one present (null when absent); the free texts
    // trimmed and null when empty.
    OrderedJson toJson() const;

    // "assets/ejercicios/<code>.jpg" when the code is in the built-in catalogue.
    std::optional<QString> imagenAsset() const;
    // "4 × 10-12", "1 serie", "3 series", the repetitions alone, or empty.
    QString seriesYRepeticiones() const;

    bool operator==(const RutinaItemModel &) const = default;
};

struct RutinaModel {
    QString id;
    QString nombre;
    std::optional<QString> objetivo;
    std::optional<QString> notas;
    std::optional<QDateTime> createdAt; // local time
    std::optional<QString> autor;       // the author's name
    std::vector<RutinaItemModel> items;

    static RutinaModel fromJson(const Json &json);

    // The distinct days of the exercises, ascending.
    std::vector<int> dias() const;
    // The exercises of `dia`, in the routine's order.
    std::vector<RutinaItemModel> delDia(int dia) const;

    bool operator==(const RutinaModel &) const = default;
};

struct EjercicioPropioModel {
    QString id;
    QString nombre;
    std::optional<QString> grupo;
    bool tieneImagen = false;

    static EjercicioPropioModel fromJson(const Json &json);
    bool operator==(const EjercicioPropioModel &) const = default;
};

// A routine's public link and the address that sends it through WhatsApp.
struct EnlaceRutina {
    QString enlace;
    QString whatsapp;

    static EnlaceRutina fromJson(const Json &json);
};
