/*
 * Ties a pairing to a dialog: the first show starts it, its state changes redraw the view, scanned
 * codes go to the subclass, and closing leaves the channel.
 */
#include "screens/ventas/dialogo_de_emparejamiento.h"

DialogoDeEmparejamiento::DialogoDeEmparejamiento(Config config, QWidget *parent)
    : FormDialog(std::move(config.dialogo), parent) {
    // These callbacks reach virtual methods, which is sound because the pairing starts only on the
    // first show, once the subclass is constructed.
    emparejamiento_ = std::make_unique<EmparejamientoCelular>(
        this, EmparejamientoCelular::Opciones{
                  .prefijoError = std::move(config.prefijoError),
                  .alRecibirCodigo = [this](const QString &codigo) { onCodigoEscaneado(codigo); },
                  .alCambiar = [this] { mostrar(); },
                  .alReiniciar = [this] { alReiniciar(); },
                  .cliente = std::move(config.cliente)});
    vista_ = new VistaEmparejamiento(std::move(config.textos), [this] { usarOtroCelular(); });
    vista_->setFixedWidth(320);
    agregar(vista_);
}

DialogoDeEmparejamiento::~DialogoDeEmparejamiento() = default;

void DialogoDeEmparejamiento::mostrar() {
    vista_->mostrar(estado());
    adjustSize();
}

void DialogoDeEmparejamiento::showEvent(QShowEvent *event) {
    FormDialog::showEvent(event);
    // A dialog hidden and shown again gets another show event; the flag keeps the running pairing
    // from being restarted.
    if (iniciado_) return;
    iniciado_ = true;
    iniciar();
}

void DialogoDeEmparejamiento::done(int result) {
    emparejamiento_->desconectar();
    FormDialog::done(result);
}

void DialogoDeEmparejamiento::iniciar() { emparejamiento_->iniciar(); }

void DialogoDeEmparejamiento::usarOtroCelular() { emparejamiento_->usarOtroCelular(); }
