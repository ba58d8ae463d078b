#pragma once

// "Nuevo remito" (section frame without a section): the customer (or "Consumidor final"), the
// article search, the lines with the quantity asked for each and the price in force when the
// article was chosen, the total, and "Generar remito". An article already on a line opens that
// line's quantity instead of adding a second one. Saving needs a line and a confirmation (the
// goods leave the stock at once); while it runs the button is busy; on success the list is
// read again and the form closes; a failure stays with its message.
//
// Children by object name: "clienteSelector", "lineas" (LineasDeArticulos), "generar".

#include "core/async/tasks.h"
#include "models/cliente_model.h"
#include "screens/ventas/item_cantidad_dialog.h"

#include <QWidget>

#include <optional>
#include <vector>

class ArticuloSearchField;
class ClienteSelectorField;
class LineasDeArticulos;
class PrimaryButton;
struct RemitoLinea;

class RemitoFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit RemitoFormScreen(QWidget *parent = nullptr);

    const std::vector<ItemCantidadDraft> &lineas() const { return lineas_; }
    // The sum of the price in force times the quantity of the lines, in cents.
    qint64 total() const;
    bool guardando() const { return guardando_; }
    ArticuloSearchField *buscador() const { return buscador_; }

private:
    void agregarArticulo(const ArticuloModel &articulo);
    void abrirDialogo(const ArticuloModel &articulo, std::optional<ItemCantidadDraft> inicial);
    void mostrarLineas();
    void guardar();
    async::Task<void> enviar(std::optional<QString> clienteId, std::vector<RemitoLinea> lineas);

    std::optional<ClienteModel> cliente_;
    std::vector<ItemCantidadDraft> lineas_;
    bool guardando_ = false;
    ClienteSelectorField *campoCliente_;
    ArticuloSearchField *buscador_;
    LineasDeArticulos *vistaLineas_;
    PrimaryButton *generar_;
};
