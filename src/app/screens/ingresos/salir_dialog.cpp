/*
 * Asks for an administrator's credentials and sends them, together with the kiosk token, to the
 * repository. Enter in the password field leads to confirmar(), which marks the dialog as sending
 * and starts the request. Its completion callback either accepts the dialog or makes it usable
 * again with a reason under the password. The enviando_ flag ties these steps together, so one
 * request runs at a time.
 */
#include "screens/ingresos/salir_dialog.h"

#include "core/async/tasks.h"
#include "core/network/api_error.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/boton_ocupado.h"
#include "core/widgets/plain_label.h"
#include "services/ingresos_repository.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace modo_ingreso_screen {

// The pointer must not be null, since rethrowing a null one is undefined; confirmar() tests it
// first. An ApiError that matches neither test, such as a 401, leaves the catch block and reaches
// the last return, as does an exception of another type.
QString errorDeSalida(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        if (e.status() == 429) return QStringLiteral("Demasiados intentos. Esperá un minuto.");
        if (!e.hasResponse()) return QStringLiteral("No se pudo conectar.");
    } catch (...) {
    }
    return QStringLiteral("Usuario o contraseña incorrectos, o no es administrador.");
}

} // namespace modo_ingreso_screen

SalirDialog::SalirDialog(QString tabletToken, std::shared_ptr<IngresosRepository> repository, QWidget *parent)
    : FormDialog({.titulo = QStringLiteral("Salir del modo ingreso"),
                  .confirmar = QStringLiteral("Salir"),
                  .nombreConfirmar = QStringLiteral("confirmarSalida"),
                  .anchoMinimo = 340},
                 parent),
      tabletToken_(std::move(tabletToken)), repository_(std::move(repository)) {
    setFixedWidth(340);
    auto *linea = new PlainLabel(QStringLiteral("Solo un administrador del gimnasio puede hacerlo."));
    linea->setWordWrap(true);
    agregar(linea);
    email_ = new AppTextField({.label = QStringLiteral("Email"),
                               .keyboard = AppTextField::Keyboard::Email,
                               .inputAction = AppTextField::InputAction::Next});
    email_->setObjectName(QStringLiteral("email"));
    agregar(email_);
    password_ = new AppTextField({.label = QStringLiteral("Contraseña"), .obscured = true});
    password_->setObjectName(QStringLiteral("password"));
    connect(password_, &AppTextField::submitted, this, [this] { confirmar(); });
    agregar(password_);
    enfocarAlAbrir(email_);
}

void SalirDialog::setEnviando(bool enviando) {
    enviando_ = enviando;
    boton_ocupado::poner(botonConfirmar(), enviando);
}

namespace {

// Parameters are taken by value so that they live in the coroutine while it waits, even if the
// dialog is destroyed meanwhile.
async::Task<void> pedirSalida(std::shared_ptr<IngresosRepository> repository, QString token, QString email,
                              QString password) {
    co_await repository->salir(token, email, password);
}

} // namespace

void SalirDialog::confirmar() {
    // Enter in the password field can arrive here while a request is still running.
    if (enviando_) return;
    setEnviando(true);
    password_->setErrorText(QString());
    const QPointer<SalirDialog> self(this);
    async::whenDone(pedirSalida(repository_, tabletToken_, email_->text().trimmed(), password_->text()),
                    [self](std::exception_ptr error) {
                        // The dialog may have been destroyed or closed during the wait; a late
                        // answer must then not touch or accept it.
                        if (!self || !self->isVisible()) return;
                        if (!error) {
                            self->accept();
                            return;
                        }
                        self->setEnviando(false);
                        self->password_->setErrorText(modo_ingreso_screen::errorDeSalida(error));
                        // The dialog grows so the message under the field is seen.
                        self->adjustSize();
                    });
}

// QDialog's accept() and reject() both end here, so clearing the field in this place covers either
// way out.
void SalirDialog::done(int result) {
    password_->lineEdit()->clear();
    FormDialog::done(result);
}
