/*
 * Runs one save at a time for a page and turns its outcome into button state, field errors and a
 * message. enviar() locks, clears old errors and starts the request; while the page exists,
 * terminar() receives the ending and either closes the page or unlocks it for another try. The
 * redraw callback is meant to read error(), so errores_ is updated before each call of it.
 */
#include "core/widgets/guardado_de_formulario.h"

#include "core/navigation/cierre_de_formulario.h"
#include "core/network/falla_de_guardado.h"
#include "core/network/validation_errors.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/snack_bar.h"

#include <QWidget>

GuardadoDeFormulario::GuardadoDeFormulario(QWidget *pagina, PrimaryButton *boton, QString aviso,
                                           std::function<void()> mostrarErrores)
    : pagina_(pagina), boton_(boton), aviso_(std::move(aviso)), mostrarErrores_(std::move(mostrarErrores)) {}

GuardadoDeFormulario::~GuardadoDeFormulario() = default;

QString GuardadoDeFormulario::error(const QString &campo) const {
    return errores_ ? errores_->forField(campo).value_or(QString()) : QString();
}

void GuardadoDeFormulario::rechazar(ValidationErrors errores) {
    errores_ = std::make_unique<ValidationErrors>(std::move(errores));
    mostrarErrores_();
}

void GuardadoDeFormulario::enviar(std::function<async::Task<void>()> envio) {
    if (guardando()) return;
    guardando_ = true;
    boton_->setLabel(QStringLiteral("Guardando..."));
    boton_->setEnabled(false);
    errores_.reset();
    mostrarErrores_();
    // The page owns this object: while it exists, so does this.
    const QPointer<QWidget> pagina = pagina_;
    const auto alTerminar = [pagina, this](std::exception_ptr error) {
        if (pagina) terminar(error);
    };
    try {
        // envio() may throw before it returns a task; the catch sends that to the same ending, or
        // the button would stay off.
        async::whenDone(envio(), alTerminar);
    } catch (...) {
        alTerminar(std::current_exception());
    }
}

void GuardadoDeFormulario::terminar(std::exception_ptr error) {
    guardando_ = false;
    boton_->setLabel(QStringLiteral("Guardar"));
    if (!error) {
        // Set before closing, and the button stays off, so guardando() goes on refusing a second
        // send.
        guardado_ = true;
        cierre_de_formulario::cerrar(pagina_, aviso_);
        return;
    }
    boton_->setEnabled(true);
    FallaDeGuardado falla = FallaDeGuardado::de(error);
    if (falla.errores) errores_ = std::make_unique<ValidationErrors>(std::move(*falla.errores));
    mostrarErrores_();
    snack_bar::show(pagina_, falla.mensaje);
}
