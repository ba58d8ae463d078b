#pragma once

// "Emparejar celular": pairs a phone with the point of sale as a barcode scanner. It shows the
// QR code of a new pairing session (or the notice of a confirmed kept one), and while it is
// open every code the phone scans is looked up: an article of the catalogue goes into the
// cart (one unit, with the beep), or waits aside while the sale is being charged, and each code
// gets its line, newest first. "Listo" or a click
// outside closes it, which leaves the realtime channel; the pairing stays kept for the next
// opening. Children by object name: those of VistaEmparejamiento, "lineasEscaneadas", "listo".
//   PairingDialog::abrir(pagina);

#include "core/async/tasks.h"
#include "screens/ventas/dialogo_de_emparejamiento.h"

class QFrame;
class QListWidget;

class PairingDialog : public DialogoDeEmparejamiento {
public:
    // Opens the dialog over the window of `parent`; it is deleted once closed. `cliente` is the
    // realtime client to use (tests); none makes one for the service's realtime server.
    static PairingDialog *abrir(QWidget *parent, std::shared_ptr<ReverbClient> cliente = nullptr);

    // The lines of the scanned codes, newest first.
    QStringList lineas() const;

protected:
    void onCodigoEscaneado(const QString &codigo) override;
    void alReiniciar() override;
    void mostrar() override;

private:
    PairingDialog(QWidget *parent, std::shared_ptr<ReverbClient> cliente);

    async::Task<void> buscarYAgregar(QString codigo);
    void agregarLinea(const QString &linea);

    QFrame *divisor_;
    QListWidget *lineas_;
};
