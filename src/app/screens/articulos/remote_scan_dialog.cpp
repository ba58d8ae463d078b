/*
 * Adds to the pairing dialog a single result: the first code scanned, kept in codigo_ until the
 * dialog closes and the caller's callback receives it.
 */
#include "screens/articulos/remote_scan_dialog.h"

// The dialog's one button is the confirming one, labelled "Cancelar"; the cancel text is empty and
// confirmar() is overridden to reject.
RemoteScanDialog::RemoteScanDialog(QWidget *parent, std::shared_ptr<ReverbClient> cliente)
    : DialogoDeEmparejamiento(
          {.dialogo = {.titulo = QStringLiteral("Escanear con el celular"), .confirmar = QStringLiteral("Cancelar"),
                       .nombreConfirmar = QStringLiteral("cancelar"), .cancelar = QString(), .anchoMinimo = 0,
                       .cerrarAlTocarFuera = true},
           .prefijoError = QStringLiteral("No pudimos iniciar el escaneo: "),
           .textos = {.avisoEmparejado = QStringLiteral("Celular ya emparejado — escaneá el código de barras."),
                      .notaQr = QStringLiteral("Después escaneá el código de barras del producto — se completa solo. "
                                               "Queda emparejado para todo el día."),
                      .esperaEmparejado = true},
           .cliente = std::move(cliente)},
          parent) {
    setObjectName(QStringLiteral("remoteScanDialog"));
}

RemoteScanDialog *RemoteScanDialog::abrir(QWidget *parent, AlCerrar alCerrar, std::shared_ptr<ReverbClient> cliente) {
    auto *dialog = new RemoteScanDialog(parent, std::move(cliente));
    // The accepted flag is not needed: codigo_ is filled only by a scan, so any other way of
    // closing delivers an empty optional.
    FormDialog::abrir(dialog, [dialog, alCerrar = std::move(alCerrar)](bool) {
        if (alCerrar) alCerrar(dialog->codigo_);
    });
    return dialog;
}

void RemoteScanDialog::onCodigoEscaneado(const QString &codigo) {
    // Two codes close together close the dialog once, with the first.
    if (hecho_ || !isVisible()) return;
    // Both members are set before accept(), because closing leads to the callback that reads
    // codigo_, and hecho_ must already turn away a further code.
    hecho_ = true;
    codigo_ = codigo;
    accept();
}
