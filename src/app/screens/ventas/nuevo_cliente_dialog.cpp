/*
 * Creates a customer from a name and an optional phone and hands it to the caller of abrir.
 * confirmar validates the fields and builds the request, and guardar waits for the repository. On
 * success creado_ is set before accept, because the closing callback reads it from the dialog.
 * guardando_ spans the wait and blocks both a second confirmation and a rejection.
 */
#include "screens/ventas/nuevo_cliente_dialog.h"

#include "controllers/escrituras_de_clientes.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/busy_spinner.h"
#include "core/widgets/snack_bar.h"
#include "providers/clientes_providers.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

NuevoClienteDialog::NuevoClienteDialog(QWidget *parent)
    : FormDialog({.titulo = QStringLiteral("Nuevo cliente"),
                  .confirmar = QStringLiteral("Guardar"),
                  .nombreConfirmar = QStringLiteral("guardar"),
                  .cerrarAlTocarFuera = true},
                 parent) {
    nombre_ = new AppTextField({.label = QStringLiteral("Nombre")});
    nombre_->setObjectName(QStringLiteral("nombre"));
    telefono_ = new AppTextField({.label = QStringLiteral("Teléfono (opcional)"), .keyboard = AppTextField::Keyboard::Phone});
    telefono_->setObjectName(QStringLiteral("telefono"));
    agregar(nombre_);
    agregar(telefono_);
    enfocarAlAbrir(nombre_->lineEdit());

    // The spinner lives inside the confirm button, centred by a layout of its own; setGuardando
    // blanks the button's text while it shows, so the two do not overlap.
    spinner_ = new BusySpinner(palette::primary, 18, 2, botonConfirmar());
    auto *centro = new QHBoxLayout(botonConfirmar());
    centro->setContentsMargins(0, 0, 0, 0);
    centro->addWidget(spinner_, 0, Qt::AlignCenter);
    spinner_->hide();
}

void NuevoClienteDialog::abrir(QWidget *parent, std::function<void(std::optional<ClienteModel>)> alTerminar) {
    auto *dialog = new NuevoClienteDialog(parent);
    FormDialog::abrir(dialog, [dialog, alTerminar = std::move(alTerminar)](bool aceptado) {
        // Anything but an accepted close hands over none. An empty callback is allowed.
        if (alTerminar) alTerminar(aceptado ? dialog->creado() : std::nullopt);
    });
}

void NuevoClienteDialog::confirmar() {
    if (guardando_) return;
    const QString nombre = nombre_->text().trimmed();
    // A name made only of spaces trims to empty and is ignored without a message; the dialog stays
    // open.
    if (nombre.isEmpty()) return;
    OrderedJson pedido;
    pedido["nombre"] = nombre;
    pedido["condicion_iva"] = condicion_iva::consumidorFinal;
    const QString telefono = telefono_->text().trimmed();
    // Without a phone the key is left out of the request instead of being sent empty.
    if (!telefono.isEmpty()) pedido["telefono"] = telefono;
    setGuardando(true);
    async::detach(guardar(this, std::move(pedido)));
}

void NuevoClienteDialog::reject() {
    if (!guardando_) FormDialog::reject();
}

void NuevoClienteDialog::setGuardando(bool guardando) {
    guardando_ = guardando;
    botonConfirmar()->setEnabled(!guardando);
    botonConfirmar()->setText(guardando ? QString() : QStringLiteral("Guardar"));
    if (botonCancelar()) botonCancelar()->setEnabled(!guardando);
    spinner_->setVisible(guardando);
}

// Static, with a guarded pointer and the request by value, so the coroutine can finish after the
// dialog is destroyed; the creation still completes and only its result is dropped.
async::Task<void> NuevoClienteDialog::guardar(QPointer<NuevoClienteDialog> self, OrderedJson pedido) {
    std::optional<ClienteModel> creado;
    std::exception_ptr falla;
    try {
        auto repository = state::container().read(clientes_providers::clientesRepositoryProvider);
        auto alta = escrituras_de_clientes::crearCliente(std::move(repository), std::move(pedido));
        creado = co_await std::move(alta);
    } catch (...) {
        falla = std::current_exception();
    }
    if (!self) co_return;
    // Done on both outcomes: after a failure the buttons must work again for another try with the
    // same fields.
    self->setGuardando(false);
    if (falla) {
        snack_bar::show(self, QStringLiteral("No pudimos crear el cliente: ") + async::describe(falla));
        co_return;
    }
    self->creado_ = std::move(creado);
    self->accept();
}
