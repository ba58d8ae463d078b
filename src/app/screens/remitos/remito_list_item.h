#pragma once

// One delivery note of a list: "Remito #12"; the day ("-" without one); at the right the total
// in bold and under it the state's label in small text of the state's row colour. A tap runs
// the row's action. Children by object name: "monto", "estado".

#include "core/widgets/list_tile.h"

#include <functional>

struct RemitoModel;

class RemitoListItem : public ListTile {
    Q_OBJECT
public:
    RemitoListItem(const RemitoModel &remito, std::function<void()> alTocar, QWidget *parent = nullptr);
};
