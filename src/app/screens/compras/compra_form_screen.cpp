#include "screens/compras/compra_form_screen.h"

#include "controllers/compras_controller.h"
#include "core/state/state.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/interruptor.h"
#include "core/widgets/snack_bar.h"
#include "providers/compras_providers.h"
#include "screens/compras/compra_item_dialog.h"
#include "screens/compras/lineas_de_articulos.h"
#include "screens/compras/proveedor_selector_field.h"
#include "screens/ventas/articulo_search_field.h"
#include "screens/ventas/forma_pago_selector.h"

#include <QPointer>
#include <QVBoxLayout>

#include <limits>

namespace {

async::Task<void> registrarCompraNueva(NuevaCompra compra) {
    auto repositorio = state::container().read(compras_providers::comprasRepositoryProvider);
    auto creada = repositorio->crear(std::move(compra));
    co_await std::move(creada);
}

} // namespace

CompraFormScreen::CompraFormScreen(QWidget *parent)
    : FormularioDeLineas(parent), formaPago_(forma_pago_selector::efectivo) {
    QVBoxLayout *columna = this->columna();
    campoProveedor_ = new ProveedorSelectorField(std::nullopt, [this](const ProveedorModel &p) {
        proveedor_ = p;
        campoProveedor_->setProveedor(p);
    });
    columna->addWidget(campoProveedor_);
    numeroFactura_ = new AppTextField({.label = QStringLiteral("Número de factura (opcional)")});
    numeroFactura_->setObjectName(QStringLiteral("numeroFactura"));
    columna->addWidget(numeroFactura_);
    buscador_ = new ArticuloSearchField([this](const ArticuloModel &a) { agregarArticulo(a); });
    columna->addWidget(buscador_);

    vistaLineas_ = new LineasDeArticulos(
        [this](const QString &id) {
            for (size_t i = 0; i < lineas_.size(); ++i)
                if (lineas_[i].articulo.id == id) editarItem(int(i));
        },
        [this](const QString &id) {
            lineas_por_articulo::quitar(lineas_, id);
            mostrarLineas();
        });
    vistaLineas_->setObjectName(QStringLiteral("lineas"));
    columna->addWidget(vistaLineas_, 1);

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

    agregarBotonGuardar(QStringLiteral("Registrar compra"), QStringLiteral("registrar"));
    enmarcar(QStringLiteral("Nueva compra"));
    mostrarLineas();
}

qint64 CompraFormScreen::total() const {
    qint64 suma = 0;
    for (const CompraItemDraft &l : lineas_) suma += l.importe();
    return suma;
}

void CompraFormScreen::agregarArticulo(const ArticuloModel &articulo) {
    for (size_t i = 0; i < lineas_.size(); ++i)
        if (lineas_[i].articulo.id == articulo.id) return editarItem(int(i));
    abrirDialogo(articulo, std::nullopt);
}

void CompraFormScreen::editarItem(int posicion) {
    if (posicion < 0 || posicion >= int(lineas_.size())) return;
    abrirDialogo(lineas_[size_t(posicion)].articulo, posicion);
}

void CompraFormScreen::abrirDialogo(const ArticuloModel &articulo, std::optional<int> posicion) {
    // The line may take what the other lines leave of the largest total.
    qint64 otras = total();
    if (posicion) otras -= lineas_[size_t(*posicion)].importe();
    const qint64 margen = std::numeric_limits<qint64>::max() - otras;
    auto *dialogo = new CompraItemDialog(
        articulo, posicion ? std::optional<CompraItemDraft>(lineas_[size_t(*posicion)]) : std::nullopt, margen, this);
    QPointer<CompraFormScreen> self(this);
    FormDialog::abrir(dialogo, [self, dialogo](bool) {
        if (!self) return;
        const std::optional<CompraItemDraft> linea = dialogo->resultado();
        if (!linea) return;
        lineas_por_articulo::poner(self->lineas_, *linea);
        self->mostrarLineas();
    });
}

void CompraFormScreen::mostrarLineas() {
    std::vector<LineasDeArticulos::Linea> vista;
    vista.reserve(lineas_.size());
    for (const CompraItemDraft &l : lineas_)
        vista.push_back({l.articulo.id, l.articulo.descripcion, l.cantidad, l.precioUnitario});
    vistaLineas_->mostrar(vista, total());
}

void CompraFormScreen::guardar() {
    if (guardando()) return;
    if (!proveedor_) {
        snack_bar::show(this, QStringLiteral("Elegí un proveedor"));
        return;
    }
    if (lineas_.empty()) {
        snack_bar::show(this, QStringLiteral("Agregá al menos un artículo"));
        return;
    }
    NuevaCompra compra{proveedor_->id, formaPago_, actualizaCosto_->isChecked(), numeroFactura_->text().trimmed(), lineas_};
    async::detach(enviar([compra] { return registrarCompraNueva(compra); },
                         [] { state::container().invalidate(compras_controller::comprasListProvider); }));
}
