#pragma once

// The service's report of a member spreadsheet import, or of its dry run.

#include "core/json/json.h"

#include <QString>

#include <vector>

// One reported row of the spreadsheet.
struct FilaImportacionModel {
    qint64 fila = 0;
    QString motivo;
    bool operator==(const FilaImportacionModel &) const = default;
};

struct ImportacionSociosModel {
    qint64 nuevos = 0;      // members that are (or would be) created
    qint64 conServicio = 0; // of them, those that get a plan in force
    qint64 yaExistian = 0;  // rows of members already loaded; left untouched
    qint64 cantidadErrores = 0;
    std::vector<FilaImportacionModel> errores; // possibly fewer than the count
    qint64 cantidadAvisos = 0;
    std::vector<FilaImportacionModel> avisos; // possibly fewer than the count

    // Every key required; anything else fails with json_read::TypeError.
    static ImportacionSociosModel fromJson(const Json &json);
    bool operator==(const ImportacionSociosModel &) const = default;
};
