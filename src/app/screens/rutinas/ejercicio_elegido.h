#pragma once

// An exercise chosen in the chooser: a catalogue one (code) or one of the gym's own (id).

#include <QMetaType>
#include <QString>

#include <optional>
#include <vector>

struct EjercicioElegido {
    QString nombre;
    std::optional<QString> codigo;      // a catalogue exercise
    std::optional<QString> ejercicioId; // an own exercise
    std::optional<QString> grupo;
    bool tieneImagen = false; // false for catalogue exercises

    // The selection key: the code, or "propio:" and the id.
    QString clave() const { return codigo ? *codigo : QStringLiteral("propio:") + ejercicioId.value_or(QString()); }
    bool operator==(const EjercicioElegido &) const = default;
};

Q_DECLARE_METATYPE(EjercicioElegido)
Q_DECLARE_METATYPE(std::vector<EjercicioElegido>)
