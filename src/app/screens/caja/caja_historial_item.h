#pragma once

// One register period of the history: "Abierta", or "Cerrada — " and the closing time; the
// counter name, the user and the opening cash joined by " · "; at the right a green dot for an
// open period, else the difference coloured green (none or 0), red (missing) or amber (over).
// Children by object name: "titulo", "subtitulo", "abiertaDot", "diferencia".

#include "models/caja_model.h"

#include <QWidget>

class CajaHistorialItem : public QWidget {
public:
    explicit CajaHistorialItem(const CajaModel &caja, QWidget *parent = nullptr);

    static QString titulo(const CajaModel &caja);
    static QString subtitulo(const CajaModel &caja);
    // "dd/MM/yyyy HH:mm" in local time, or "-" for none.
    static QString formatFecha(const std::optional<QDateTime> &fecha);
};
