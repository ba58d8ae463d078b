#include "screens/remitos/remito_form_screen.h"

#include "controllers/remitos_controller.h"
#include "core/navigation/app_scaffold.h"
#include "core/navigation/navigator.h"
#include "core/network/validation_errors.h"
#include "core/state/state.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/primary_button.h"
#include "core/widgets/snack_bar.h"
#include "providers/remitos_providers.h"
#include "screens/compras/lineas_de_articulos.h"
#include "screens/login/session_guard.h"
#include "screens/ventas/articulo_search_field.h"
#include "screens/ventas/cliente_selector_field.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

RemitoFormScreen::RemitoFormScreen(QWidget *parent) : QWidget(parent) {
    auto *cuerpo = new QWidget;
    cuerpo->setMaximumWidth(820);
    auto *columna = new QVBoxLayout(cuerpo);
    columna->setContentsMargins(24, 16, 24, 16);
    columna->setSpacing(12);

    campoCliente_ = new ClienteSelectorField(std::nullopt, [this](std::optional<ClienteModel> c) {
        cliente_ = std::move(c);
        campoCliente_->setCliente(cliente_);
    });
    columna->addWidget(campoCliente_);
    buscador_ = new ArticuloSearchField([this](const ArticuloModel &a) { agregarArticulo(a); });
    columna->addWidget(buscador_);
    vistaLineas_ = new LineasDeArticulos(
        [this](const QString &id) {
            for (const ItemCantidadDraft &l : lineas_)
                if (l.articulo.id == id) return abrirDialogo(l.articulo, l);
        },
        [this](const QString &id) {
            std::erase_if(lineas_, [&](const ItemCantidadDraft &l) { return l.articulo.id == id; });
            mostrarLineas();
        });
    vistaLineas_->setObjectName(QStringLiteral("lineas"));
    columna->addWidget(vistaLineas_, 1);
    generar_ = new PrimaryButton(QStringLiteral("Generar remito"), [this] { guardar(); });
    generar_->setObjectName(QStringLiteral("generar"));
    columna->addWidget(generar_);

    auto *centrado = new QWidget;
    auto *h = new QHBoxLayout(centrado);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(cuerpo);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(QStringLiteral("Nuevo remito"), centrado));
    mostrarLineas();
    session_guard::returnToLoginOnSignOut(this, new state::Consumer(this, {}));
}

qint64 RemitoFormScreen::total() const {
    qint64 suma = 0;
    for (const ItemCantidadDraft &l : lineas_) suma += l.articulo.precioVigente * l.cantidad;
    return suma;
}

void RemitoFormScreen::agregarArticulo(const ArticuloModel &articulo) {
    for (const ItemCantidadDraft &l : lineas_)
        if (l.articulo.id == articulo.id) return abrirDialogo(l.articulo, l);
    abrirDialogo(articulo, std::nullopt);
}

void RemitoFormScreen::abrirDialogo(const ArticuloModel &articulo, std::optional<ItemCantidadDraft> inicial) {
    auto *dialogo = new ItemCantidadDialog(articulo, std::move(inicial), this);
    QPointer<RemitoFormScreen> self(this);
    FormDialog::abrir(dialogo, [self, dialogo](bool) {
        if (!self) return;
        const std::optional<ItemCantidadDraft> linea = dialogo->resultado();
        if (!linea) return;
        auto it = std::find_if(self->lineas_.begin(), self->lineas_.end(),
                               [&](const ItemCantidadDraft &l) { return l.articulo.id == linea->articulo.id; });
        if (it != self->lineas_.end())
            *it = *linea;
        else
            self->lineas_.push_back(*linea);
        self->mostrarLineas();
    });
}

void RemitoFormScreen::mostrarLineas() {
    std::vector<LineasDeArticulos::Linea> vista;
    vista.reserve(lineas_.size());
    for (const ItemCantidadDraft &l : lineas_)
        vista.push_back({l.articulo.id, l.articulo.descripcion, l.cantidad, l.articulo.precioVigente});
    vistaLineas_->mostrar(vista, total());
}

void RemitoFormScreen::guardar() {
    if (guardando_) return;
    if (lineas_.empty()) {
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
    std::optional<QString> clienteId = cliente_ ? std::optional<QString>(cliente_->id) : std::nullopt;
    std::vector<RemitoLinea> lineas;
    for (const ItemCantidadDraft &l : lineas_) lineas.push_back({l.articulo.id, l.cantidad});
    QPointer<RemitoFormScreen> self(this);
    FormDialog::abrir(confirmacion, [self, clienteId, lineas](bool aceptado) {
        if (!self || !aceptado || self->guardando_) return;
        async::detach(self->enviar(clienteId, lineas));
    });
}

async::Task<void> RemitoFormScreen::enviar(std::optional<QString> clienteId, std::vector<RemitoLinea> lineas) {
    auto alive = async::guard(this);
    guardando_ = true;
    generar_->setBusy(true);
    std::exception_ptr error;
    try {
        auto repositorio = state::container().read(remitos_providers::remitosRepositoryProvider);
        auto creado = repositorio->crear(clienteId, std::move(lineas));
        co_await std::move(creado);
    } catch (...) {
        error = std::current_exception();
    }
    if (!error && state::hasContainer()) state::container().invalidate(remitos_controller::remitosListProvider);
    if (!alive) co_return;
    guardando_ = false;
    generar_->setBusy(false);
    if (error) {
        snack_bar::show(this, QStringLiteral("No se pudo guardar: ") + ValidationErrors::messageOf(error));
        co_return;
    }
    if (Navigator *n = Navigator::of(this); n && n->isTopmost(this)) n->pop();
}
