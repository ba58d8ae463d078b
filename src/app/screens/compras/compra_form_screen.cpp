/*
 * Gathers the data of a purchase and sends it as one NuevaCompra. The base class keeps the lines
 * and runs the save; this class supplies the line dialog in abrirDialogo() and the checks in
 * guardar(). Supplier and payment method live in members updated by their fields' callbacks, while
 * the invoice number and the cost switch are read from their widgets on saving.
 */
#include "screens/compras/compra_form_screen.h"

#include "controllers/escrituras_de_compras.h"
#include "core/state/state.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/interruptor.h"
#include "core/widgets/snack_bar.h"
#include "providers/compras_providers.h"
#include "screens/compras/compra_item_dialog.h"
#include "screens/compras/proveedor_selector_field.h"
#include "screens/ventas/forma_pago_selector.h"

#include <QVBoxLayout>

#include <limits>

namespace {

// Takes its parameters by value so the coroutine owns them while suspended. The repository comes
// from state::container(), not from the form, so the write doesn't need the form's consumer.
async::Task<void> registrarCompraNueva(IntencionDeEscritura intencion, NuevaCompra compra) {
    auto repositorio = state::container().read(compras_providers::comprasRepositoryProvider);
    auto registro = escrituras_de_compras::registrarCompra(std::move(repositorio), std::move(intencion), std::move(compra));
    co_await std::move(registro);
}

} // namespace

CompraFormScreen::CompraFormScreen(QWidget *parent)
    : FormularioDeLineasDe(parent), formaPago_(forma_pago_selector::efectivo) {
    QVBoxLayout *columna = this->columna();
    // The choice goes both to proveedor_, which guardar() checks, and back to the field that
    // displays it.
    campoProveedor_ = new ProveedorSelectorField(std::nullopt, [this](const ProveedorModel &p) {
        proveedor_ = p;
        campoProveedor_->setProveedor(p);
    });
    columna->addWidget(campoProveedor_);
    numeroFactura_ = new AppTextField({.label = QStringLiteral("Número de factura (opcional)")});
    numeroFactura_->setObjectName(QStringLiteral("numeroFactura"));
    columna->addWidget(numeroFactura_);
    agregarBuscador();
    agregarLineas();

    selectorPago_ = new FormaPagoSelector(
        formaPago_,
        [this](const QString &codigo) {
            formaPago_ = codigo;
            selectorPago_->setSeleccionado(codigo);
        },
        {forma_pago_selector::efectivo, forma_pago_selector::tarjeta, forma_pago_selector::cuentaCorriente});
    selectorPago_->setObjectName(QStringLiteral("formaPago"));
    columna->addWidget(selectorPago_);

    actualizaCosto_ = new Interruptor(QStringLiteral("Actualizar costo de los artículos"), true);
    actualizaCosto_->setObjectName(QStringLiteral("actualizaCosto"));
    columna->addWidget(actualizaCosto_);

    agregarBotonGuardar(QStringLiteral("Registrar compra"), QStringLiteral("registrar"), QStringLiteral("Compra registrada"));
    enmarcar(QStringLiteral("Nueva compra"));
    // Must follow agregarLineas(), whose view it fills; here it shows an empty list and a total of
    // 0.
    mostrarLineas();
}

void CompraFormScreen::abrirDialogo(const ArticuloModel &articulo, const CompraItemDraft *actual) {
    // The line may take what the other lines leave of the largest total.
    qint64 otras = total();
    // An edited line doesn't count against itself: with lines of 1000 and 500 cents, editing the
    // second leaves otras at 1000.
    if (actual) otras -= actual->importe();
    const qint64 margen = std::numeric_limits<qint64>::max() - otras;
    // The dialog gets a copy of the line, so actual may become invalid while it is open.
    abrirDialogoDeLinea(new CompraItemDialog(
        articulo, actual ? std::optional<CompraItemDraft>(*actual) : std::nullopt, margen, this));
}

void CompraFormScreen::guardar() {
    if (guardando()) return;
    if (!proveedor_) {
        snack_bar::show(this, QStringLiteral("Elegí un proveedor"));
        return;
    }
    if (lineas().empty()) {
        snack_bar::show(this, QStringLiteral("Agregá al menos un artículo"));
        return;
    }
    // A snapshot of the form: edits made after this point don't reach the document being sent.
    NuevaCompra compra{proveedor_->id, formaPago_, actualizaCosto_->isChecked(), numeroFactura_->text().trimmed(), lineas()};
    // The callback holds its own copy of the purchase, so it can still create the task after
    // guardar() has returned.
    enviarUnaVez(mapa_de_escrituras::Escritura::compraRegistrada, proveedor_->id,
                 QStringLiteral("Compra al proveedor ") + proveedor_->nombre, total(),
                 [compra](IntencionDeEscritura intencion) { return registrarCompraNueva(std::move(intencion), compra); });
}
