#pragma once

// The frame of both phone-pairing dialogs: the start-up of the pairing (EmparejamientoCelular)
// run when the dialog is first shown, its view, "Usar otro celular", and leaving the realtime
// channel when the dialog closes. A subclass says what a scanned code does.

#include "core/widgets/form_dialog.h"
#include "screens/ventas/emparejamiento_celular.h"
#include "screens/ventas/vista_emparejamiento.h"

#include <memory>

class ReverbClient;

class DialogoDeEmparejamiento : public FormDialog {
public:
    struct Config {
        FormDialog::Opciones dialogo;
        QString prefijoError;
        VistaEmparejamiento::Textos textos;
        std::shared_ptr<ReverbClient> cliente; // none: the realtime server of the base URL
    };

    ~DialogoDeEmparejamiento() override;

    VistaEmparejamiento *vista() const { return vista_; }

protected:
    DialogoDeEmparejamiento(Config config, QWidget *parent);

    // A code the phone scanned, while the dialog is shown.
    virtual void onCodigoEscaneado(const QString &codigo) = 0;
    // "Usar otro celular" cleared the state: drop what the codes left.
    virtual void alReiniciar() {}
    // Shows the state; a subclass adds its own parts.
    virtual void mostrar();

    const EmparejamientoCelular::Estado &estado() const { return emparejamiento_->estado(); }

    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void iniciar();
    void usarOtroCelular();

    std::unique_ptr<EmparejamientoCelular> emparejamiento_;
    VistaEmparejamiento *vista_;
    bool iniciado_ = false;
};
