#pragma once

// The modal dialog "Abrir caja": the counter name of this computer (prefilled with the stored
// one) and the opening cash. On "Abrir" with a readable amount of 0 or more it stores the
// trimmed name (also when empty) and answers the amount in cents and the name (none when
// empty); an unreadable or negative amount is ignored and the dialog stays. "Cancelar" or
// dismissing it answers none. Children by object name: "nombreMostrador", "montoInicial",
// "cancelar", "abrir".

#include "core/async/tasks.h"

#include "core/widgets/form_dialog.h"

#include <functional>
#include <optional>

class AppTextField;
class CampoMonto;
class SecureStorageService;

struct AperturaCaja {
    qint64 montoInicial = 0;
    std::optional<QString> nombreDispositivo;
    bool operator==(const AperturaCaja &) const = default;
};

class AbrirCajaDialog : public FormDialog {
public:
    using Respuesta = std::function<void(std::optional<AperturaCaja>)>;

    // Opens the dialog over the window of `parent` (it goes with it) and deletes it when closed.
    // `respuesta` runs once, when it closes.
    static AbrirCajaDialog *abrir(QWidget *parent, Respuesta respuesta);

private:
    explicit AbrirCajaDialog(QWidget *parent);

    void confirmar() override;
    async::Task<void> cargarNombre();
    async::Task<void> guardarYCerrar(AperturaCaja apertura, QString nombre);

    std::shared_ptr<SecureStorageService> storage_;
    AppTextField *nombre_;
    CampoMonto *monto_;
    std::optional<AperturaCaja> resultado_;
    bool guardando_ = false;
};
