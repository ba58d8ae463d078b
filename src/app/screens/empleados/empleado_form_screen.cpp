/*
 * Collects the data of a new employee and sends it as one create request. Pressing the button runs
 * guardar, which reads and checks the fields, marks the form busy and hands the request to
 * escritura_de_empleado::enviar. The outcome reaches terminar, later through that call or at once
 * when building the request throws. guardando_ ties the two together: it is set before sending and
 * cleared only on failure, so a form that has saved does not send again.
 */
#include "screens/empleados/empleado_form_screen.h"

#include "core/async/tasks.h"
#include "core/navigation/cierre_de_formulario.h"
#include "core/navigation/simple_page.h"
#include "core/network/validation_errors.h"
#include "core/state/state.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/snack_bar.h"
#include "screens/empleados/comision_texto.h"
#include "screens/empleados/escritura_de_empleado.h"
#include "screens/login/session_guard.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

EmpleadoFormScreen::EmpleadoFormScreen(QWidget *parent) : QWidget(parent) {
    auto *contenido = new QWidget;
    auto *column = new QVBoxLayout(contenido);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    nombre_ = new AppTextField({.label = QStringLiteral("Nombre"), .inputAction = AppTextField::InputAction::Next});
    nombre_->setObjectName(QStringLiteral("nombre"));
    column->addWidget(nombre_);
    email_ = new AppTextField({.label = QStringLiteral("Email"),
                               .keyboard = AppTextField::Keyboard::Email,
                               .inputAction = AppTextField::InputAction::Next});
    email_->setObjectName(QStringLiteral("email"));
    column->addWidget(email_);
    password_ = new AppTextField({.label = QStringLiteral("Contraseña temporal"), .obscured = true});
    password_->setObjectName(QStringLiteral("password"));
    column->addWidget(password_);
    auto *nota = new PlainLabel(QStringLiteral("El empleado va a poder cambiarla después desde su Perfil"));
    nota->setWordWrap(true);
    nota->setProperty("role", QStringLiteral("muted"));
    nota->setStyleSheet(QStringLiteral("font-size: 12px; padding-left: 12px;"));
    column->addWidget(nota);

    auto *rolEtiqueta = new PlainLabel(QStringLiteral("Rol"));
    rolEtiqueta->setProperty("role", QStringLiteral("muted"));
    rolEtiqueta->setStyleSheet(QStringLiteral("font-size: 12px; padding-left: 12px;"));
    rol_ = new QComboBox;
    rol_->setObjectName(QStringLiteral("rol"));
    rol_->setAccessibleName(QStringLiteral("Rol"));
    // The item text is for the user and the item data is the role key. guardar sends currentData,
    // so a label can be reworded without changing the request. Index 0 makes cajero the default.
    rol_->addItem(empleado_roles::etiqueta(empleado_roles::cajero), empleado_roles::cajero);
    rol_->addItem(empleado_roles::etiqueta(empleado_roles::admin), empleado_roles::admin);
    rol_->setCurrentIndex(0);
    rolEtiqueta->setBuddy(rol_);
    auto *rol = new QVBoxLayout;
    rol->setSpacing(4);
    rol->addWidget(rolEtiqueta);
    rol->addWidget(rol_);
    column->addLayout(rol);

    comision_ = new AppTextField({.label = QStringLiteral("Comisión sobre sus ventas (%)"),
                                  .keyboard = AppTextField::Keyboard::Number,
                                  .hint = QStringLiteral("Vacío = sin comisión")});
    comision_->setObjectName(QStringLiteral("comision"));
    column->addWidget(comision_);

    column->addSpacing(12);
    guardar_ = new PrimaryButton(QStringLiteral("Guardar"), [this] { guardar(); });
    guardar_->setObjectName(QStringLiteral("guardar"));
    column->addWidget(guardar_);
    column->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SimplePage(QStringLiteral("Nuevo empleado"), contenido, SimplePage::Body::scrolling));
    // The page draws nothing from shared state, so this consumer has an empty render callback and
    // serves only the sign-out guard.
    session_guard::returnToLoginOnSignOut(this, new state::Consumer(this, {}));
}

void EmpleadoFormScreen::guardar() {
    if (guardando_) return;
    const QString name = nombre_->text().trimmed();
    const QString email = email_->text().trimmed();
    const QString password = password_->text();
    // The password is measured and sent untrimmed, because spaces may be part of it: "12345" is
    // refused, "123456" passes. Name and email made only of spaces count as empty.
    if (name.isEmpty() || email.isEmpty() || password.size() < 6) {
        snack_bar::show(this, QStringLiteral("Completá nombre, email y una contraseña de al menos 6 caracteres"));
        return;
    }
    const QString comisionTexto = comision_->text().trimmed();
    // Stays without a value when the field is blank, which means no commission. Text that leer
    // cannot accept also yields no value, so it has to stop here or it would be sent as "no
    // commission".
    std::optional<qint64> comision;
    if (!comisionTexto.isEmpty()) {
        comision = comision_texto::leer(comisionTexto);
        if (!comision) {
            snack_bar::show(this, comision_texto::fueraDeRango);
            return;
        }
    }
    guardando_ = true;
    guardar_->setBusy(true);
    // The request can outlive the page, so the callback holds a QPointer and does nothing once the
    // form is gone.
    const QPointer<EmpleadoFormScreen> self(this);
    const auto terminar = [self](std::exception_ptr error) {
        if (self) self->terminar(error);
    };
    try {
        auto repository = escritura_de_empleado::repositorio();
        // crear takes the email before the name, and both are strings, so a swap would compile.
        // repository is copied, not moved, because the same call also uses it to build the request
        // and argument order is unspecified.
        escritura_de_empleado::enviar(
            self, repository, repository->crear(comision, email, name, password, rol_->currentData().toString()),
            terminar);
    } catch (...) {
        terminar(std::current_exception());
    }
}

void EmpleadoFormScreen::terminar(std::exception_ptr error) {
    guardar_->setBusy(false);
    // Only a failure clears guardando_, which lets the user correct the fields and press the
    // button again.
    if (error) {
        guardando_ = false;
        snack_bar::show(this, QStringLiteral("No se pudo guardar: ") + ValidationErrors::messageOf(error));
        return;
    }
    // Saved: nothing more is sent from this form.
    guardar_->setAction({});
    cierre_de_formulario::cerrar(this, QStringLiteral("Empleado guardado"));
}
