/*
 * Asks for the counter name and opening cash, and closes as accepted only after the name has been
 * stored. abrir() shows the dialog at once and fills in the stored name when the read finishes.
 * Confirming runs validation, then guardarYCerrar(), which leaves the answer in resultado_ for the
 * closing callback.
 */
#include "screens/caja/abrir_caja_dialog.h"

#include "core/widgets/app_text_field.h"
#include "core/widgets/campo_monto.h"
#include "core/widgets/snack_bar.h"
#include "services/secure_storage_service.h"

#include <QDebug>

AbrirCajaDialog::AbrirCajaDialog(QWidget *parent)
    : FormDialog({.titulo = QStringLiteral("Abrir caja"), .confirmar = QStringLiteral("Abrir"),
                  .nombreConfirmar = QStringLiteral("abrir")},
                 parent),
      storage_(std::make_shared<SecureStorageService>()) {
    setObjectName(QStringLiteral("abrirCajaDialog"));
    nombre_ = new AppTextField(
        {.label = QStringLiteral("Nombre de este mostrador (opcional)"), .hint = QStringLiteral("Ej: Mostrador 1")});
    nombre_->setObjectName(QStringLiteral("nombreMostrador"));
    monto_ = new CampoMonto(QStringLiteral("Monto inicial"));
    monto_->setObjectName(QStringLiteral("montoInicial"));
    connect(monto_, &AppTextField::submitted, this, [this] { confirmar(); });
    agregar(nombre_);
    agregar(monto_);
    enfocarAlAbrir(monto_);
}

AbrirCajaDialog *AbrirCajaDialog::abrir(QWidget *parent, Respuesta respuesta) {
    auto *dialog = new AbrirCajaDialog(parent);
    FormDialog::abrir(dialog, [dialog, respuesta = std::move(respuesta)](bool aceptado) {
        if (respuesta) respuesta(aceptado ? dialog->resultado_ : std::nullopt);
    });
    // A failed read is only logged, since the name is optional and the dialog works without it.
    async::detach(dialog->cargarNombre(), [](std::exception_ptr error) {
        qWarning().noquote() << "Abrir caja: no se pudo leer el nombre del mostrador:" << async::describe(error);
    });
    return dialog;
}

async::Task<void> AbrirCajaDialog::cargarNombre() {
    auto alive = async::guard(this);
    // The local copy keeps the storage service alive across the wait, even if the dialog and its
    // own pointer are destroyed meanwhile.
    auto storage = storage_;
    const std::optional<QString> guardado = co_await storage->getDeviceNombre();
    if (!alive || !guardado) co_return;
    nombre_->setText(*guardado);
}

void AbrirCajaDialog::confirmar() {
    // Enter in the amount field and the button both lead here; a second press during a save must
    // not start another.
    if (guardando_) return;
    const std::optional<qint64> centavos = monto_->validar();
    if (!centavos) return;
    const QString nombre = nombre_->text().trimmed();
    // A name of only spaces trims to empty: the answer then carries no name, while the empty text
    // is still stored, replacing the earlier one.
    AperturaCaja apertura{*centavos, nombre.isEmpty() ? std::nullopt : std::optional<QString>(nombre)};
    guardando_ = true;
    auto alive = async::guard(this);
    async::whenDone(guardarYCerrar(apertura, nombre), [alive](std::exception_ptr error) {
        if (!alive) return;
        alive->guardando_ = false;
        // The name could not be stored: the dialog stays open with the reason.
        if (error) snack_bar::show(alive, async::describe(error));
    });
}

// Takes its arguments by value because the coroutine can outlive the locals of confirmar(). If the
// save throws, the lines after it are skipped, so the dialog stays open and resultado_ stays
// unset.
async::Task<void> AbrirCajaDialog::guardarYCerrar(AperturaCaja apertura, QString nombre) {
    auto alive = async::guard(this);
    auto storage = storage_;
    co_await storage->saveDeviceNombre(nombre);
    if (!alive) co_return;
    // Set before accept(), as the closing callback reads it.
    resultado_ = apertura;
    accept();
}
