#pragma once

// What a catalogue import changed: the articles updated and the entries not found.

#include <QStringList>

struct ArticulosImportResult {
    qint64 actualizados = 0;
    QStringList noEncontrados;

    bool operator==(const ArticulosImportResult &) const = default;
};
