#pragma once

// One credit note of the list: "NC #12 — venta #153" ("-" without a sale), the day ("-" without
// one) and the reason, and "-$1500.50" in bold at the right (object name "monto").

#include "core/widgets/list_tile.h"

struct NotaCreditoModel;

class NotaCreditoListItem : public ListTile {
    Q_OBJECT
public:
    explicit NotaCreditoListItem(const NotaCreditoModel &nota, QWidget *parent = nullptr);

    static QString titulo(const NotaCreditoModel &nota);
    static QString subtitulo(const NotaCreditoModel &nota);
};
