#pragma once

// One purchase of a list: the supplier's name ("Compra" without one); the day ("-" without
// one), the payment method and "Fact. 0001-00001234" when there is an invoice number, joined
// with " · "; at the right the total in bold and, for a voided purchase, "Anulada" in small red.
// A tap runs the row's action. Children by object name: "monto", "estado".

#include "core/widgets/list_tile.h"

#include <functional>

struct CompraModel;

class CompraListItem : public ListTile {
    Q_OBJECT
public:
    CompraListItem(const CompraModel &compra, std::function<void()> alTocar, QWidget *parent = nullptr);

    static QString titulo(const CompraModel &compra);
    static QString subtitulo(const CompraModel &compra);
};
