#pragma once

#include <QByteArray>
#include <QString>

namespace nombre_de_fuente {

// The TrueType/OpenType font `sfnt` with every family and full name that holds `de` holding
// `a` instead, so the font can be registered under a name no installed font shares. Both names
// must be Latin-1 and of the same length (the strings are rewritten in place). Answers the font
// unchanged when it is not one or has no names to rewrite.
QByteArray renombrar(QByteArray sfnt, const QString &de, const QString &a);

} // namespace nombre_de_fuente
