#pragma once

// "Nuevo cliente": a customer made on the spot from a name and, optionally, a phone. It is
// created through the customers repository (stored locally and queued when the service gives
// no answer) and handed back; a refused creation is told and the dialog stays with what was
// typed. While saving, both buttons are disabled and "Guardar" shows a spinner.
// Children by object name: "nombre", "telefono", "guardar", "cancelar".

#include "core/async/tasks.h"
#include "core/widgets/form_dialog.h"
#include "models/cliente_model.h"

#include <functional>
#include <optional>

class AppTextField;
class BusySpinner;

class NuevoClienteDialog : public FormDialog {
    Q_OBJECT
public:
    explicit NuevoClienteDialog(QWidget *parent = nullptr);

    // Opens it over the window of `parent`; `alTerminar` gets the created customer, or none.
    static void abrir(QWidget *parent, std::function<void(std::optional<ClienteModel>)> alTerminar);

    const std::optional<ClienteModel> &creado() const { return creado_; }
    bool guardando() const { return guardando_; }

public Q_SLOTS:
    // Not while saving: the customer being made is handed back once the answer comes.
    void reject() override;

protected:
    void confirmar() override;

private:
    void setGuardando(bool guardando);
    static async::Task<void> guardar(QPointer<NuevoClienteDialog> self, OrderedJson pedido);

    AppTextField *nombre_;
    AppTextField *telefono_;
    BusySpinner *spinner_;
    bool guardando_ = false;
    std::optional<ClienteModel> creado_;
};
