#pragma once

// The save of a form page: while the request runs its button reads "Guardando..." and is off;
// success closes the page wherever it lies (telling `aviso` when another page covers it) and
// nothing can be sent again; a failure keeps the answer's field errors, shows them and the
// failure's message (FallaDeGuardado).
//
//   guardado_ = std::make_unique<GuardadoDeFormulario>(this, guardar_, QStringLiteral("Servicio guardado"),
//                                                      [this] { mostrarErrores(); });
//   guardado_->enviar([id, cuerpo] { return guardarServicio(id, cuerpo); });
//   nombre_->setErrorText(guardado_->error(QStringLiteral("nombre")));

#include "core/async/tasks.h"

#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

class PrimaryButton;
class QWidget;
class ValidationErrors;

class GuardadoDeFormulario {
public:
    // `mostrarErrores` redraws the page's field errors from error().
    GuardadoDeFormulario(QWidget *pagina, PrimaryButton *boton, QString aviso, std::function<void()> mostrarErrores);
    ~GuardadoDeFormulario();

    // True while the request runs, and for good once it succeeded.
    bool guardando() const { return guardando_ || guardado_; }
    // The error of a field from the last failure, "" when none.
    QString error(const QString &campo) const;

    // Errors found before sending: kept and shown, nothing is sent.
    void rechazar(ValidationErrors errores);
    // Clears the errors and runs the request `envio` starts, unless one runs or succeeded already.
    void enviar(std::function<async::Task<void>()> envio);

private:
    void terminar(std::exception_ptr error);

    QPointer<QWidget> pagina_;
    PrimaryButton *boton_;
    QString aviso_;
    std::function<void()> mostrarErrores_;
    bool guardando_ = false;
    bool guardado_ = false;
    std::unique_ptr<ValidationErrors> errores_;
};
