/*
 * Collects the gym's and first user's data, sends it through the auth controller and reacts to the
 * outcome. submit() checks only the VAT status and the contract, then starts the registration as a
 * detached task. The outcome comes back through the auth state: the listener either shows the
 * errors or replaces the screens with the home screen, and render() keeps the button busy
 * meanwhile. Errors pass through errores_, which mostrarErrores() spreads over the fields by key,
 * so a field's key ties together its widget, its value and its message.
 */
#include "screens/register/register_screen.h"

#include "controllers/auth_controller.h"
#include "core/async/tasks.h"
#include "core/navigation/navigator.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/snack_bar.h"
#include "screens/home/home_screen.h"
#include "screens/login/auth_layout.h"
#include "screens/register/condicion_iva_dropdown.h"
#include "screens/register/contrato_checkbox.h"

#include <QLabel>
#include <QVBoxLayout>

using AuthState = state::AsyncValue<std::optional<UserModel>>;

namespace {

const QString kRevisar = QStringLiteral("Revisá los datos ingresados.");

QLabel *seccion(const QString &text) {
    auto *l = new PlainLabel(text);
    l->setStyleSheet(QStringLiteral("color: white; font-size: 17px; font-weight: bold;"));
    return l;
}

// The record of a failed registration.
ValidationErrors erroresDe(std::exception_ptr failure) {
    // Rethrowing is how the stored exception's type is found; the pointer must not be null.
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError &e) {
        // The missing response is tested first, since a status means something only when there is
        // one. A 429 then gets its own text, and another status, such as 422, goes to
        // fromRequestError().
        if (!e.hasResponse())
            return ValidationErrors(QStringLiteral("No se pudo conectar con el servidor. Revisá tu conexión."));
        if (e.status() == 429)
            return ValidationErrors(QStringLiteral("Demasiados intentos. Esperá un minuto y probá de nuevo."));
        return ValidationErrors::fromRequestError(e);
    } catch (...) {
    }
    return ValidationErrors(QStringLiteral("No pudimos crear tu gimnasio. Probá de nuevo."));
}

} // namespace

RegisterScreen::RegisterScreen(QWidget *parent) : QWidget(parent) {
    using K = AppTextField::Keyboard;
    auto *form = new QWidget;
    auto *v = new QVBoxLayout(form);
    v->setContentsMargins(0, 36, 0, 0);
    v->setSpacing(12);
    v->addWidget(AuthLayout::titulo(QStringLiteral("Registrá tu gimnasio")));

    v->addSpacing(4);
    v->addWidget(seccion(QStringLiteral("Datos del gimnasio")));
    // The key given here is the one submit() reads the field by and the one errors are looked up
    // under, so all three must change together.
    v->addWidget(campo(QStringLiteral("Nombre comercial"), QStringLiteral("nombre_comercio")));
    v->addWidget(campo(QStringLiteral("Titular"), QStringLiteral("titular")));
    v->addWidget(campo(QStringLiteral("Dirección"), QStringLiteral("direccion")));
    v->addWidget(campo(QStringLiteral("CUIT"), QStringLiteral("cuit"), int(K::Number)));
    // submit() reads condicion_, which only this callback fills; calling setValue() on the
    // dropdown would not update it.
    condicionIva_ = new CondicionIvaDropdown(std::nullopt, [this](CondicionIva c) { condicion_ = c; });
    condicionIva_->setObjectName(QStringLiteral("condicion_iva"));
    v->addWidget(condicionIva_);
    v->addWidget(campo(QStringLiteral("Celular"), QStringLiteral("telefono_contacto"), int(K::Phone)));

    v->addSpacing(4);
    v->addWidget(seccion(QStringLiteral("Datos de acceso")));
    v->addWidget(campo(QStringLiteral("Tu nombre"), QStringLiteral("name")));
    v->addWidget(campo(QStringLiteral("Email"), QStringLiteral("email"), int(K::Email)));
    v->addWidget(campo(QStringLiteral("Contraseña"), QStringLiteral("password"), int(K::Text), true));
    v->addWidget(campo(QStringLiteral("Repetir contraseña"), QStringLiteral("password_confirmation"), int(K::Text), true));

    // A toggle in either direction clears the contract message. The lambda uses contrato_, which
    // is already assigned by the time the user can toggle the box.
    contrato_ = new ContratoCheckbox(false, [this](bool accepted) {
        contratoAceptado_ = accepted;
        contrato_->setErrorText(QString());
    });
    contrato_->setObjectName(QStringLiteral("contrato"));
    v->addWidget(contrato_);

    crear_ = new PrimaryButton(QStringLiteral("Crear gimnasio"), [this] { submit(); });
    crear_->setObjectName(QStringLiteral("crear"));
    v->addWidget(crear_);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(new AuthLayout(form, true, false));

    // Created after the form because render() uses crear_ at once.
    consumer_ = new state::Consumer(this, [this] { render(); });
    consumer_->renderNow();
    // Loading is skipped and an error is shown. A value counts as success only if it holds a user:
    // the first test asks for a value, the second for a user inside it, so a signed-out state
    // leaves the form as it is.
    consumer_->listen<AuthState>(auth_controller::authControllerProvider, [this](const AuthState *, const AuthState &next) {
        if (next.isLoading()) return;
        if (next.hasError()) {
            errores_ = erroresDe(next.error());
            mostrarErrores();
            snack_bar::show(this, errores_->message());
        } else if (next.valueOrNull() && next.valueOrNull()->has_value()) {
            if (Navigator *n = Navigator::of(this)) n->replaceAll(new HomeScreen);
        }
    });
}

// The keyboard travels as an int because the header only forward-declares AppTextField and cannot
// name its nested enum; it is cast back here.
AppTextField *RegisterScreen::campo(const QString &label, const QString &key, int keyboard, bool obscured) {
    auto *f = new AppTextField({.label = label,
                                .obscured = obscured,
                                .keyboard = AppTextField::Keyboard(keyboard),
                                .inputAction = AppTextField::InputAction::Next});
    f->setObjectName(key);
    campos_.insert(key, f);
    return f;
}

void RegisterScreen::render() {
    const AuthState auth = consumer_->watch(auth_controller::authControllerProvider);
    // Busy comes from the auth state, so the screen keeps no flag of its own to reset after a
    // failure.
    crear_->setBusy(auth.isLoading());
}

void RegisterScreen::mostrarErrores() {
    const auto mensaje = [this](const QString &key) {
        // A field without a message gets an empty text, so each pass also removes old messages;
        // with errores_ empty it clears them all.
        return errores_ ? errores_->forField(key).value_or(QString()) : QString();
    };
    for (auto it = campos_.cbegin(); it != campos_.cend(); ++it) it.value()->setErrorText(mensaje(it.key()));
    // The dropdown is not in campos_, so the loop does not reach it.
    condicionIva_->setErrorText(mensaje(QStringLiteral("condicion_iva")));
}

QString RegisterScreen::texto(const QString &key, bool trimmed) const {
    // The key must have been registered by campo(), as the pointer is used unchecked. Trimming
    // turns " Ana " into "Ana".
    const QString t = campos_.value(key)->text();
    return trimmed ? t.trimmed() : t;
}

void RegisterScreen::submit() {
    if (!condicion_) {
        // This record replaces the previous one, so messages from an earlier attempt disappear and
        // only the dropdown keeps one.
        errores_ = ValidationErrors(kRevisar, {{QStringLiteral("condicion_iva"), QStringLiteral("Elegí tu condición frente al IVA.")}});
        mostrarErrores();
        snack_bar::show(this, kRevisar);
        return;
    }
    if (!contratoAceptado_) {
        // The contract has no entry in errores_, so its message is set directly on the checkbox
        // widget.
        contrato_->setErrorText(QStringLiteral("Tenés que aceptar el contrato para crear tu gimnasio."));
        return;
    }
    errores_.reset();
    mostrarErrores();
    TenantRegistrationData data;
    data.nombreComercio = texto(QStringLiteral("nombre_comercio"));
    data.titular = texto(QStringLiteral("titular"));
    // Fixed, as the form has no field for it.
    data.rubro = QStringLiteral("Gimnasio");
    data.direccion = texto(QStringLiteral("direccion"));
    data.cuit = texto(QStringLiteral("cuit"));
    data.condicionIva = *condicion_;
    data.telefonoContacto = texto(QStringLiteral("telefono_contacto"));
    data.name = texto(QStringLiteral("name"));
    data.email = texto(QStringLiteral("email"));
    // Passwords are sent exactly as typed, including spaces at the ends.
    data.password = texto(QStringLiteral("password"), false);
    data.passwordConfirmation = texto(QStringLiteral("password_confirmation"), false);
    // The task can outlast the screen. The QPointer turns null when the screen is destroyed, and
    // the handler then stops before touching it.
    const QPointer<RegisterScreen> self(this);
    auto controller = consumer_->read(auth_controller::authControllerProvider.notifier());
    async::detach(controller->registerTenant(data), [self](std::exception_ptr e) {
        if (!self) return;
        self->errores_ = erroresDe(e);
        self->mostrarErrores();
        snack_bar::show(self, self->errores_->message());
    });
}
