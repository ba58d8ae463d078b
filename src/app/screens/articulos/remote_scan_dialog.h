#pragma once

// "Escanear con el celular": takes one barcode from the phone paired with this computer. It
// starts the pairing as the point of sale's does (the QR code of a new session, or the notice
// of a confirmed kept one) and closes with the first code the phone scans; later codes are
// ignored. "Cancelar" or a click outside closes it with none. The code is not looked up here.
// Children by object name: those of VistaEmparejamiento and "cancelar".
//   RemoteScanDialog::abrir(pagina, [](std::optional<QString> codigo) { ... });

#include "screens/ventas/dialogo_de_emparejamiento.h"

#include <functional>
#include <optional>

class RemoteScanDialog : public DialogoDeEmparejamiento {
public:
    using AlCerrar = std::function<void(std::optional<QString> codigo)>;

    // Opens the dialog over the window of `parent`; it is deleted once closed, after `alCerrar`
    // ran with the code, or none. `cliente` is the realtime client to use (tests); none makes
    // one for the service's realtime server.
    static RemoteScanDialog *abrir(QWidget *parent, AlCerrar alCerrar, std::shared_ptr<ReverbClient> cliente = nullptr);

protected:
    void confirmar() override { reject(); }
    void onCodigoEscaneado(const QString &codigo) override;

private:
    RemoteScanDialog(QWidget *parent, std::shared_ptr<ReverbClient> cliente);

    std::optional<QString> codigo_;
    bool hecho_ = false;
};
