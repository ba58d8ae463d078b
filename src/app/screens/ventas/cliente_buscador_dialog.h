#pragma once

// "Elegir cliente": finds customers of the business as the cashier types (350 ms after the
// last change; blank text clears the list without asking) and hands the choice to the
// selector's callback: a row, a customer just made with "+ Nuevo cliente", or none with
// "Consumidor final". "Cancelar" closes without calling it.
// Children by object name: "buscarCliente", "resultados", "sinResultados", "cliente" (rows),
// "nuevoCliente", "consumidorFinal", "cancelar".

#include "core/widgets/buscador_dialog.h"
#include "models/cliente_model.h"

#include <functional>
#include <optional>

class ClienteBuscadorDialog : public BuscadorDe<ClienteModel> {
    Q_OBJECT
public:
    using OnElegido = std::function<void(std::optional<ClienteModel>)>;

    explicit ClienteBuscadorDialog(OnElegido onElegido, QWidget *parent = nullptr);

    // Opens it over the window of `parent`, modal (a click outside closes it), and deletes it
    // once it is closed.
    static void abrir(QWidget *parent, OnElegido onElegido);

private:
    QWidget *fila(const ClienteModel &cliente) override;
    void elegir(std::optional<ClienteModel> cliente);
    void nuevoCliente();

    OnElegido onElegido_;
};
