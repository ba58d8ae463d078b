/*
 * Lets the user pick a supplier through a field that looks like an input but opens a search
 * dialog. A click or a key press leads to elegir, which opens the dialog; the dialog queries the
 * repository, builds a row per result and hands the tapped supplier back through a callback. The
 * field does not update itself on a choice: its name changes only when the owner answers with
 * setProveedor.
 */
#include "screens/compras/proveedor_selector_field.h"

#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"
#include "providers/proveedores_providers.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

ProveedorSelectorField::ProveedorSelectorField(std::optional<ProveedorModel> proveedor, OnChanged onChanged,
                                               QWidget *parent)
    : QFrame(parent), proveedor_(std::move(proveedor)), onChanged_(std::move(onChanged)) {
    setObjectName(QStringLiteral("proveedorSelector"));
    setCursor(Qt::PointingHandCursor);
    // Lets the field take focus by Tab as well as by click; without focus keyPressEvent would not
    // be reached.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Proveedor"));
    // The object name in the selector keeps the border on this frame alone. QLabel is itself a
    // QFrame, so a bare QFrame rule would also match the labels inside; they set border: none for
    // themselves.
    setStyleSheet(QStringLiteral("QFrame#proveedorSelector { border: 1px solid %1; border-radius: 8px; background: white; }"
                                 "QFrame#proveedorSelector:focus { border: 2px solid %2; }")
                      .arg(palette::hairline.name(), palette::primary.name()));
    auto *etiqueta = new PlainLabel(QStringLiteral("Proveedor"));
    etiqueta->setProperty("role", QStringLiteral("muted"));
    etiqueta->setStyleSheet(QStringLiteral("font-size: 12px; border: none;"));
    nombre_ = new PlainLabel;
    nombre_->setObjectName(QStringLiteral("proveedorNombre"));
    nombre_->setStyleSheet(QStringLiteral("font-size: 16px; border: none;"));
    auto *textos = new QVBoxLayout;
    textos->setSpacing(0);
    textos->addWidget(etiqueta);
    textos->addWidget(nombre_);
    auto *lupa = new QLabel;
    lupa->setStyleSheet(QStringLiteral("border: none;"));
    lupa->setPixmap(material_icons::icon(QStringLiteral("search"), palette::muted).pixmap(22, 22));
    auto *fila = new QHBoxLayout(this);
    fila->setContentsMargins(12, 6, 12, 6);
    fila->addLayout(textos, 1);
    fila->addWidget(lupa);
    // Fills the label by the same path as later changes, so it must come after nombre_ is created.
    // The argument is a copy of the member, which makes moving it back into proveedor_ harmless.
    setProveedor(proveedor_);
}

void ProveedorSelectorField::setProveedor(std::optional<ProveedorModel> proveedor) {
    proveedor_ = std::move(proveedor);
    nombre_->setText(texto());
}

QString ProveedorSelectorField::texto() const {
    return proveedor_ ? proveedor_->nombre : QStringLiteral("Elegí un proveedor");
}

// Public, so code can call it on a disabled field; the check makes that do nothing.
void ProveedorSelectorField::elegir() {
    if (!isEnabled()) return;
    // The answer comes later, when the field may already be destroyed; the QPointer then reads
    // null and the choice is dropped.
    QPointer<ProveedorSelectorField> self(this);
    ProveedorBuscadorDialog::abrir(this, [self](const ProveedorModel &elegido) {
        if (self && self->onChanged_) self->onChanged_(elegido);
    });
}

void ProveedorSelectorField::mouseReleaseEvent(QMouseEvent *event) {
    // The release must fall inside the field, so pressing and then dragging off it cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) elegir();
    QFrame::mouseReleaseEvent(event);
}

void ProveedorSelectorField::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        elegir();
        // Returning without the base call leaves the event accepted, so Enter does not travel on
        // to a parent widget. Other keys go to the base class.
        return;
    }
    QFrame::keyPressEvent(event);
}

namespace {

// The text is taken by value so that the coroutine holds its own copy while it is suspended. Only
// the rows of the page that listar returns are passed on; the rest of the response is dropped.
async::Task<std::vector<ProveedorModel>> proveedoresBuscados(QString texto) {
    auto repository = state::container().read(proveedores_providers::proveedoresRepositoryProvider);
    auto pedido = repository->listar(texto);
    PaginatedResponse<ProveedorModel> pagina = co_await std::move(pedido);
    co_return std::move(pagina.data);
}

} // namespace

ProveedorBuscadorDialog::ProveedorBuscadorDialog(ProveedorSelectorField::OnChanged onElegido, QWidget *parent)
    : BuscadorDe({.titulo = QStringLiteral("Elegir proveedor"),
                  .etiqueta = QStringLiteral("Buscar por nombre..."),
                  .nombreCampo = QStringLiteral("buscarProveedor")},
                 proveedoresBuscados, parent),
      onElegido_(std::move(onElegido)) {}

void ProveedorBuscadorDialog::abrir(QWidget *parent, ProveedorSelectorField::OnChanged onElegido) {
    // The result callback is left empty because the choice travels through onElegido_, and closing
    // without one needs no report.
    FormDialog::abrir(new ProveedorBuscadorDialog(std::move(onElegido), parent), {});
}

QWidget *ProveedorBuscadorDialog::fila(const ProveedorModel &proveedor) {
    // A supplier without a cuit gets an empty second text.
    auto *fila = new ListTile(nullptr, proveedor.nombre, proveedor.cuit.value_or(QString()), nullptr);
    fila->setObjectName(QStringLiteral("proveedor"));
    // The row keeps its own copy of the supplier, since the parameter is only a reference. The
    // choice is reported first and the dialog closed after it.
    fila->setOnTap([this, proveedor] {
        if (onElegido_) onElegido_(proveedor);
        accept();
    });
    return fila;
}
