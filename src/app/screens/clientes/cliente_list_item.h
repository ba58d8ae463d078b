#pragma once

// The row of one customer in the list: the initial in a round badge, the name, and below the
// DNI/CUIT, the tax condition and "Inactivo" or "Pendiente de sincronizar" when they apply. A
// tap runs the given action (none: the row is inert).
// Children by object name: "titulo", "subtitulo".

#include "models/cliente_model.h"

#include <QWidget>

#include <functional>

class ListTile;

class ClienteListItem : public QWidget {
    Q_OBJECT
public:
    ClienteListItem(const ClienteModel &cliente, bool pendiente, std::function<void()> onTap,
                    QWidget *parent = nullptr);

    ListTile *tile() const { return tile_; }

private:
    ListTile *tile_;
};
