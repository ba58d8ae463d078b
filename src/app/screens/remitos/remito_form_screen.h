#pragma once

// "Nuevo remito" (section frame without a section): the customer (or "Consumidor final"), the
// article search, the lines with the quantity asked for each and the price in force when the
// article was chosen, the total, and "Generar remito". An article already on a line opens that
// line's quantity instead of adding a second one. Saving needs a line and a confirmation (the
// goods leave the stock at once); while it runs the button is busy; on success the list is
// read again and the form closes; a failure stays with its message.
//
// Children by object name: "clienteSelector", "lineas" (LineasDeArticulos), "generar".

#include "models/cliente_model.h"
#include "screens/compras/formulario_de_lineas.h"
#include "screens/ventas/item_cantidad_dialog.h"

#include <optional>

class ClienteSelectorField;

class RemitoFormScreen : public FormularioDeLineasDe<ItemCantidadDraft> {
    Q_OBJECT
public:
    explicit RemitoFormScreen(QWidget *parent = nullptr);

private:
    // The price in force when the article was chosen.
    qint64 precioDe(const ItemCantidadDraft &linea) const override { return linea.articulo.precioVigente; }
    void abrirDialogo(const ArticuloModel &articulo, const ItemCantidadDraft *actual) override;
    void guardar() override;

    std::optional<ClienteModel> cliente_;
    ClienteSelectorField *campoCliente_;
};
