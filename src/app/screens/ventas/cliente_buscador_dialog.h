#pragma once

// "Elegir cliente": finds customers of the business as the cashier types (350 ms after the
// last change; blank text clears the list without asking) and hands the choice to the
// selector's callback: a row, a customer just made with "+ Nuevo cliente", or none with
// "Consumidor final". "Cancelar" closes without calling it.
// Children by object name: "buscarCliente", "resultados", "sinResultados", "cliente" (rows),
// "nuevoCliente", "consumidorFinal", "cancelar".

#include "core/async/tasks.h"
#include "core/widgets/form_dialog.h"
#include "models/cliente_model.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppTextField;
class BusySpinner;
class FilasPorClave;
class QStackedWidget;
namespace async {
class TimerHandle;
}

class ClienteBuscadorDialog : public FormDialog {
    Q_OBJECT
public:
    using OnElegido = std::function<void(std::optional<ClienteModel>)>;

    explicit ClienteBuscadorDialog(OnElegido onElegido, QWidget *parent = nullptr);
    ~ClienteBuscadorDialog() override;

    // Opens it over the window of `parent`, modal (a click outside closes it), and deletes it
    // once it is closed.
    static void abrir(QWidget *parent, OnElegido onElegido);

    const std::vector<ClienteModel> &resultados() const { return resultados_; }
    bool buscando() const { return buscando_; }

private:
    void alCambiar(const QString &texto);
    void elegir(std::optional<ClienteModel> cliente);
    void nuevoCliente();
    void mostrarResultados();
    static async::Task<void> buscar(QPointer<ClienteBuscadorDialog> self, QString texto);

    OnElegido onElegido_;
    AppTextField *campo_;
    BusySpinner *spinner_;
    QStackedWidget *area_;
    FilasPorClave *filas_;
    std::unique_ptr<async::TimerHandle> pendiente_;
    std::vector<ClienteModel> resultados_;
    bool buscando_ = false;
    int busquedaActual_ = 0;
};
