/*
 * Lets the user put together a new delivery note and issue it after a confirmation. The base form
 * collects the article lines and calls back into abrirDialogo() to edit one and guardar() to save,
 * while the customer is kept here in cliente_. Saving copies the form's content first, asks for
 * confirmation, and only then hands the base a function that starts the write with the intention
 * it is given. The write itself is a coroutine that uses nothing of the screen.
 */
#include "screens/remitos/remito_form_screen.h"

#include "controllers/escrituras_de_remitos.h"
#include "core/state/state.h"
#include "core/widgets/form_dialog.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/snack_bar.h"
#include "providers/remitos_providers.h"
#include "screens/ventas/cliente_selector_field.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

// Everything is taken by value so that the coroutine owns it while suspended; references would
// point at objects that may be gone by the time it resumes.
async::Task<void> generarRemitoNuevo(IntencionDeEscritura intencion, std::optional<QString> clienteId,
                                     std::vector<RemitoLinea> lineas) {
    auto repositorio = state::container().read(remitos_providers::remitosRepositoryProvider);
    auto registro = escrituras_de_remitos::emitirRemito(std::move(repositorio), std::move(intencion), std::move(clienteId),
                                                        std::move(lineas));
    co_await std::move(registro);
}

} // namespace

RemitoFormScreen::RemitoFormScreen(QWidget *parent) : FormularioDeLineasDe(parent) {
    // The callback uses campoCliente_, which is only assigned once this constructor call returns,
    // so it must not run from inside it. The choice is stored first and then handed back to the
    // field, which keeps both in step.
    campoCliente_ = new ClienteSelectorField(std::nullopt, [this](std::optional<ClienteModel> c) {
        cliente_ = std::move(c);
        campoCliente_->setCliente(cliente_);
    });
    columna()->addWidget(campoCliente_);
    agregarBuscador();
    agregarLineas();
    agregarBotonGuardar(QStringLiteral("Generar remito"), QStringLiteral("generar"), QStringLiteral("Remito generado"));
    enmarcar(QStringLiteral("Nuevo remito"));
    mostrarLineas();
}

void RemitoFormScreen::abrirDialogo(const ArticuloModel &articulo, const ItemCantidadDraft *actual) {
    abrirDialogoDeLinea(
        new ItemCantidadDialog(articulo, actual ? std::optional<ItemCantidadDraft>(*actual) : std::nullopt, this));
}

void RemitoFormScreen::guardar() {
    if (guardando()) return;
    if (lineas().empty()) {
        snack_bar::show(this, QStringLiteral("Agregá al menos un artículo"));
        return;
    }
    auto *confirmacion = new FormDialog({.titulo = QStringLiteral("Confirmar remito"), .confirmar = QStringLiteral("Confirmar")},
                                        this);
    auto *texto = new PlainLabel(QStringLiteral("Al generar el remito la mercadería se descuenta del stock de inmediato, "
                                                "aunque todavía no se haya cobrado."));
    texto->setWordWrap(true);
    texto->setMaximumWidth(420);
    confirmacion->agregar(texto);
    // Customer, items and description are copied now, so what is sent is what stood on the form
    // when the dialog opened. Only article id and quantity go into an item, not the price shown on
    // the line.
    std::optional<QString> clienteId = cliente_ ? std::optional<QString>(cliente_->id) : std::nullopt;
    std::vector<RemitoLinea> items;
    for (const ItemCantidadDraft &l : lineas()) items.push_back({l.articulo.id, l.cantidad});
    const QString descripcion = cliente_ ? QStringLiteral("Remito al cliente ") + cliente_->nombre
                                         : QStringLiteral("Remito sin cliente");
    QPointer<RemitoFormScreen> self(this);
    FormDialog::abrir(confirmacion, [self, clienteId, items, descripcion](bool aceptado) {
        // The answer arrives later: the screen may have been destroyed, or a save may have started
        // or finished meanwhile, so the check at the top of guardar() is not enough.
        if (!self || !aceptado || self->guardando() || self->guardado()) return;
        // Without a customer this call gets an empty string as the id, while the write keeps
        // nullopt.
        self->enviarUnaVez(mapa_de_escrituras::Escritura::remitoEmitido, clienteId.value_or(QString()), descripcion,
                           std::nullopt, [clienteId, items](IntencionDeEscritura intencion) {
                               return generarRemitoNuevo(std::move(intencion), clienteId, items);
                           });
    });
}
