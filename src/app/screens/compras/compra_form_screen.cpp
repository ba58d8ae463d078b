#include "screens/compras/compra_form_screen.h"

#include "controllers/compras_controller.h"
#include "core/navigation/app_scaffold.h"
#include "core/navigation/navigator.h"
#include "core/network/validation_errors.h"
#include "core/state/state.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/interruptor.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/snack_bar.h"
#include "providers/compras_providers.h"
#include "screens/compras/compra_item_dialog.h"
#include "screens/compras/lineas_de_articulos.h"
#include "screens/compras/proveedor_selector_field.h"
#include "screens/login/session_guard.h"
#include "screens/ventas/articulo_search_field.h"
#include "screens/ventas/forma_pago_selector.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <limits>

CompraFormScreen::CompraFormScreen(QWidget *parent) : QWidget(parent), formaPago_(forma_pago_selector::efectivo) {
    auto *cuerpo = new QWidget;
    cuerpo->setMaximumWidth(820);
    auto *columna = new QVBoxLayout(cuerpo);
    columna->setContentsMargins(24, 16, 24, 16);
    columna->setSpacing(12);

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
            std::erase_if(lineas_, [&](const CompraItemDraft &l) { return l.articulo.id == id; });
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

    registrar_ = new PrimaryButton(QStringLiteral("Registrar compra"), [this] { guardar(); });
    registrar_->setObjectName(QStringLiteral("registrar"));
    columna->addWidget(registrar_);

    auto *centrado = new QWidget;
    auto *h = new QHBoxLayout(centrado);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(cuerpo);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(QStringLiteral("Nueva compra"), centrado));
    mostrarLineas();
    session_guard::returnToLoginOnSignOut(this, new state::Consumer(this, {}));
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
    const QString id = articulo.id;
    FormDialog::abrir(dialogo, [self, dialogo, id](bool) {
        if (!self) return;
        const std::optional<CompraItemDraft> linea = dialogo->resultado();
        if (!linea) return;
        // The line is found again by its article: the list may have changed meanwhile.
        auto it = std::find_if(self->lineas_.begin(), self->lineas_.end(),
                               [&](const CompraItemDraft &l) { return l.articulo.id == id; });
        if (it != self->lineas_.end())
            *it = *linea;
        else
            self->lineas_.push_back(*linea);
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
    if (guardando_) return;
    if (!proveedor_) {
        snack_bar::show(this, QStringLiteral("Elegí un proveedor"));
        return;
    }
    if (lineas_.empty()) {
        snack_bar::show(this, QStringLiteral("Agregá al menos un artículo"));
        return;
    }
    NuevaCompra compra{proveedor_->id, formaPago_, actualizaCosto_->isChecked(), numeroFactura_->text().trimmed(), lineas_};
    async::detach(enviar(std::move(compra)));
}

async::Task<void> CompraFormScreen::enviar(NuevaCompra compra) {
    auto alive = async::guard(this);
    guardando_ = true;
    registrar_->setBusy(true);
    std::exception_ptr error;
    try {
        auto repositorio = state::container().read(compras_providers::comprasRepositoryProvider);
        auto creada = repositorio->crear(std::move(compra));
        co_await std::move(creada);
    } catch (...) {
        error = std::current_exception();
    }
    if (!error && state::hasContainer()) state::container().invalidate(compras_controller::comprasListProvider);
    if (!alive) co_return;
    guardando_ = false;
    registrar_->setBusy(false);
    if (error) {
        snack_bar::show(this, QStringLiteral("No se pudo guardar: ") + ValidationErrors::messageOf(error));
        co_return;
    }
    if (Navigator *n = Navigator::of(this); n && n->isTopmost(this)) n->pop();
}
