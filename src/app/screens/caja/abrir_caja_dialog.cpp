#include "screens/caja/abrir_caja_dialog.h"

#include "core/widgets/app_text_field.h"
#include "core/widgets/snack_bar.h"
#include "screens/caja/caja_campos.h"
#include "services/secure_storage_service.h"

#include <QDebug>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AbrirCajaDialog::AbrirCajaDialog(QWidget *parent, Respuesta respuesta)
    : QDialog(parent), respuesta_(std::move(respuesta)), storage_(std::make_shared<SecureStorageService>()) {
    setObjectName(QStringLiteral("abrirCajaDialog"));
    setWindowTitle(QStringLiteral("Abrir caja"));
    setMinimumWidth(380);

    nombre_ = new AppTextField({.label = QStringLiteral("Nombre de este mostrador (opcional)")});
    nombre_->setObjectName(QStringLiteral("nombreMostrador"));
    caja_campos::ponerPista(nombre_, QStringLiteral("Ej: Mostrador 1"));
    monto_ = caja_campos::campoMonto(QStringLiteral("Monto inicial"), QStringLiteral("montoInicial"));
    connect(monto_, &AppTextField::submitted, this, [this] { confirmar(); });

    auto *cancelar = caja_campos::botonDialogo(QStringLiteral("Cancelar"), QStringLiteral("cancelar"));
    auto *abrir = caja_campos::botonDialogo(QStringLiteral("Abrir"), QStringLiteral("abrir"));
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(abrir, &QPushButton::clicked, this, [this] { confirmar(); });

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(24, 24, 24, 16);
    v->setSpacing(16);
    v->addWidget(caja_campos::tituloDialogo(QStringLiteral("Abrir caja")));
    v->addWidget(nombre_);
    v->addWidget(monto_);
    v->addLayout(caja_campos::filaBotones(cancelar, abrir));

    caja_campos::alTerminar(this, windowTitle(), [this](bool accepted) {
        if (respuesta_) respuesta_(accepted ? resultado_ : std::nullopt);
    });
}

AbrirCajaDialog *AbrirCajaDialog::abrir(QWidget *parent, Respuesta respuesta) {
    auto *dialog = new AbrirCajaDialog(parent, std::move(respuesta));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    dialog->monto_->setFocus(Qt::OtherFocusReason);
    async::detach(dialog->cargarNombre(), [](std::exception_ptr error) {
        qWarning().noquote() << "Abrir caja: no se pudo leer el nombre del mostrador:" << async::describe(error);
    });
    return dialog;
}

async::Task<void> AbrirCajaDialog::cargarNombre() {
    auto alive = async::guard(this);
    auto storage = storage_;
    const std::optional<QString> guardado = co_await storage->getDeviceNombre();
    if (!alive || !guardado) co_return;
    nombre_->setText(*guardado);
}

void AbrirCajaDialog::confirmar() {
    if (guardando_) return;
    const std::optional<qint64> centavos = caja_campos::leerMonto(monto_->text());
    if (!centavos) return;
    const QString nombre = nombre_->text().trimmed();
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

async::Task<void> AbrirCajaDialog::guardarYCerrar(AperturaCaja apertura, QString nombre) {
    auto alive = async::guard(this);
    auto storage = storage_;
    co_await storage->saveDeviceNombre(nombre);
    if (!alive) co_return;
    resultado_ = apertura;
    accept();
}
