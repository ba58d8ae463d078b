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
#include <vector>

class ArticuloSearchField;
class ClienteSelectorField;
class LineasDeArticulos;

class RemitoFormScreen : public FormularioDeLineas {
    Q_OBJECT
public:
    explicit RemitoFormScreen(QWidget *parent = nullptr);

    const std::vector<ItemCantidadDraft> &lineas() const { return lineas_; }
    // The sum of the price in force times the quantity of the lines, in cents.
    qint64 total() const;
    ArticuloSearchField *buscador() const { return buscador_; }

private:
    void agregarArticulo(const ArticuloModel &articulo);
    void abrirDialogo(const ArticuloModel &articulo, std::optional<ItemCantidadDraft> inicial);
    void mostrarLineas();
    void guardar() override;

    std::optional<ClienteModel> cliente_;
    std::vector<ItemCantidadDraft> lineas_;
    ClienteSelectorField *campoCliente_;
    ArticuloSearchField *buscador_;
    LineasDeArticulos *vistaLineas_;
};
