/*
 * Holds what a line form needs whatever its line type: column, search, line view, save button and
 * the sending. The subclass adds the pieces in order and ends with enmarcar(), which also creates
 * the consumer enviarUnaVez() depends on. A click leads to guardar(), then enviarUnaVez(), then
 * enviar(). guardando_ blocks a second send while one runs, and guardado_ blocks further ones
 * after a success.
 */
#include "screens/compras/formulario_de_lineas.h"

#include "core/navigation/app_scaffold.h"
#include "core/navigation/cierre_de_formulario.h"
#include "core/network/validation_errors.h"
#include "core/state/state.h"
#include "core/widgets/cuerpo_desplazable.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/snack_bar.h"
#include "core/network/resultado_incierto.h"
#include "screens/login/session_guard.h"
#include "screens/ventas/articulo_search_field.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

FormularioDeLineas::FormularioDeLineas(QWidget *parent) : QWidget(parent) {
    // Has no parent until enmarcar() places it, so the subclass's constructor must reach that
    // call.
    cuerpo_ = new QWidget;
    cuerpo_->setMaximumWidth(820);
    columna_ = new QVBoxLayout(cuerpo_);
    columna_->setContentsMargins(24, 16, 24, 16);
    columna_->setSpacing(12);
}

void FormularioDeLineas::agregarBuscador() {
    buscador_ = new ArticuloSearchField([this](const ArticuloModel &a) { agregarArticulo(a); });
    columna_->addWidget(buscador_);
}

void FormularioDeLineas::agregarLineas() {
    vistaLineas_ = new LineasDeArticulos([this](const QString &id) { editarLinea(id); },
                                         [this](const QString &id) { quitarLinea(id); });
    vistaLineas_->setObjectName(QStringLiteral("lineas"));
    columna_->addWidget(vistaLineas_, 1);
}

void FormularioDeLineas::agregarBotonGuardar(const QString &texto, const QString &nombre, const QString &aviso) {
    avisoDeGuardado_ = aviso;
    botonGuardar_ = new PrimaryButton(texto, [this] {
        if (!guardando_ && !guardado_) guardar();
    });
    botonGuardar_->setObjectName(nombre);
    columna_->addWidget(botonGuardar_);
}

void FormularioDeLineas::enmarcar(const QString &titulo) {
    // In a wider window cuerpo_ stops at its maximum of 820 and the layout centers it in the space
    // left.
    auto *centrado = new QWidget;
    auto *h = new QHBoxLayout(centrado);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(cuerpo_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(titulo, cuerpo_desplazable::envolver(centrado)));
    // The callback is empty because this form draws nothing from watched state; the consumer
    // serves the sign-out and the write.
    consumer_ = new state::Consumer(this, {});
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

void FormularioDeLineas::enviarUnaVez(mapa_de_escrituras::Escritura escritura, QString registroId, QString descripcion,
                                      std::optional<qint64> monto,
                                      std::function<async::Task<void>(IntencionDeEscritura)> crear) {
    if (guardando_ || guardado_) return;
    // The callback may come after the form is gone; the pointer is then null and nothing is sent
    // from here.
    QPointer<FormularioDeLineas> self(this);
    escritura_.guardar(this, *consumer_, escritura, std::move(registroId), std::move(descripcion), monto, std::move(crear),
                       [self](async::Task<void> envio, bool propio) {
                           // Checks the flags again, since another send may have started or
                           // finished between the request and this callback.
                           if (self && !self->guardando_ && !self->guardado_)
                               async::detach(self->enviar(std::move(envio), propio));
                       });
}

async::Task<void> FormularioDeLineas::enviar(async::Task<void> envio, bool propio) {
    // Taken before the first suspension, so the code after the wait can tell whether the form
    // still exists.
    auto alive = async::guard(this);
    guardando_ = true;
    botonGuardar_->setBusy(true);
    std::exception_ptr error;
    try {
        co_await std::move(envio);
    } catch (...) {
        // Keeps the error for later, so success and failure share the check of alive and the reset
        // of the busy state.
        error = std::current_exception();
    }
    // The form may have been destroyed during the wait; no member may be touched before this
    // check.
    if (!alive) co_return;
    guardando_ = false;
    botonGuardar_->setBusy(false);
    if (error) {
        // A failure of an earlier document is shown but not reported to escritura_ as this form's
        // own.
        if (propio) escritura_.fallo(error);
        snack_bar::show(this, resultado_incierto::textoDeFalla(
                                  error, QStringLiteral("No se pudo guardar: ") + ValidationErrors::messageOf(error)));
        co_return;
    }
    // An earlier document went through, not this one: guardado_ stays false and the form stays
    // open, so the user can save again.
    if (!propio) {
        snack_bar::show(this, QStringLiteral("Se registró la operación anterior. Esta todavía no se guardó."));
        co_return;
    }
    // Set before closing, so no further click can send the document a second time.
    guardado_ = true;
    botonGuardar_->setEnabled(false);
    cierre_de_formulario::cerrar(this, avisoDeGuardado_);
}
