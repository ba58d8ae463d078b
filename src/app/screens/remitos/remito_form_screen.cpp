#include "screens/remitos/remito_form_screen.h"

#include "controllers/remitos_controller.h"
#include "core/state/state.h"
#include "core/widgets/form_dialog.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/snack_bar.h"
#include "providers/remitos_providers.h"
#include "screens/compras/lineas_de_articulos.h"
#include "screens/ventas/articulo_search_field.h"
#include "screens/ventas/cliente_selector_field.h"

#include <QPointer>
#include <QVBoxLayout>

namespace {

async::Task<void> generarRemitoNuevo(std::optional<QString> clienteId, std::vector<RemitoLinea> lineas) {
    auto repositorio = state::container().read(remitos_providers::remitosRepositoryProvider);
    auto creado = repositorio->crear(clienteId, std::move(lineas));
    co_await std::move(creado);
}

} // namespace

RemitoFormScreen::RemitoFormScreen(QWidget *parent) : FormularioDeLineas(parent) {
    QVBoxLayout *columna = this->columna();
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
            lineas_por_articulo::quitar(lineas_, id);
            mostrarLineas();
        });
    vistaLineas_->setObjectName(QStringLiteral("lineas"));
    columna->addWidget(vistaLineas_, 1);
    agregarBotonGuardar(QStringLiteral("Generar remito"), QStringLiteral("generar"));
    enmarcar(QStringLiteral("Nuevo remito"));
    mostrarLineas();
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
        lineas_por_articulo::poner(self->lineas_, *linea);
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
    if (guardando()) return;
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
        if (!self || !aceptado || self->guardando()) return;
        async::detach(self->enviar([clienteId, lineas] { return generarRemitoNuevo(clienteId, lineas); },
                                   [] { state::container().invalidate(remitos_controller::remitosListProvider); }));
    });
}
