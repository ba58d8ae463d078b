#pragma once

// One supplier of a list: its name; its CUIT and telephone, those present, joined with " · ";
// and, for an inactive supplier, the badge "Inactivo" in bold red on a faint red. A tap runs
// the row's action. Children by object name: "inactivo".

#include "core/widgets/list_tile.h"

#include <functional>

struct ProveedorModel;

class ProveedorListItem : public ListTile {
    Q_OBJECT
public:
    ProveedorListItem(const ProveedorModel &proveedor, std::function<void()> alTocar, QWidget *parent = nullptr);

    static QString subtitulo(const ProveedorModel &proveedor);
};
