#pragma once

// The built-in exercise catalogue: 86 gym exercises compiled into the application, each with a
// stable code (also its picture's file name), a Spanish name and a muscle group. Routines refer
// to an entry by its code.
//
//   if (const EjercicioBase *e = ejercicios::ejercicioBase(item.ejercicioCodigo))
//       QPixmap(":/" + e->imagen());
//
// The table is a constant: looking a code up allocates nothing.

#include <QString>
#include <QStringList>

#include <optional>
#include <span>

class EjercicioBase {
public:
    constexpr EjercicioBase(const char *codigo, const char *nombre, const char *grupo)
        : codigo_(codigo), nombre_(nombre), grupo_(grupo) {}

    QString codigo() const { return QString::fromLatin1(codigo_); }
    QString nombre() const { return QString::fromUtf8(nombre_); }
    QString grupo() const { return QString::fromUtf8(grupo_); }
    // The picture's asset path: "assets/ejercicios/<code>.jpg" (the resource ":/" + this).
    QString imagen() const;

    // Whether `codigo` is this entry's code, character for character.
    bool tieneCodigo(QStringView codigo) const { return codigo == QLatin1String(codigo_); }

private:
    const char *codigo_; // lower-case ASCII words joined by "_"
    const char *nombre_; // UTF-8
    const char *grupo_;  // UTF-8, one of ejercicios::grupos()
};

namespace ejercicios {

// The 86 entries in catalogue order (sorted by group, in the order of grupos()).
std::span<const EjercicioBase> catalogo();

// The nine muscle groups, in the order the chooser offers them.
const QStringList &grupos();

// The entry whose code equals `codigo` exactly; none when no entry has it or no code is given.
const EjercicioBase *ejercicioBase(const std::optional<QString> &codigo);

} // namespace ejercicios
