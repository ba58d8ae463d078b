#include "screens/compras/proveedor_selector_field.h"

#include "core/async/timers.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/busy_spinner.h"
#include "core/widgets/filas_por_clave.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"
#include "providers/proveedores_providers.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace std::chrono_literals;

ProveedorSelectorField::ProveedorSelectorField(std::optional<ProveedorModel> proveedor, OnChanged onChanged,
                                               QWidget *parent)
    : QFrame(parent), proveedor_(std::move(proveedor)), onChanged_(std::move(onChanged)) {
    setObjectName(QStringLiteral("proveedorSelector"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Proveedor"));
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
    setProveedor(proveedor_);
}

void ProveedorSelectorField::setProveedor(std::optional<ProveedorModel> proveedor) {
    proveedor_ = std::move(proveedor);
    nombre_->setText(texto());
}

QString ProveedorSelectorField::texto() const {
    return proveedor_ ? proveedor_->nombre : QStringLiteral("Elegí un proveedor");
}

void ProveedorSelectorField::elegir() {
    if (!isEnabled()) return;
    QPointer<ProveedorSelectorField> self(this);
    ProveedorBuscadorDialog::abrir(this, [self](const ProveedorModel &elegido) {
        if (self && self->onChanged_) self->onChanged_(elegido);
    });
}

void ProveedorSelectorField::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) elegir();
    QFrame::mouseReleaseEvent(event);
}

void ProveedorSelectorField::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        elegir();
        return;
    }
    QFrame::keyPressEvent(event);
}

ProveedorBuscadorDialog::ProveedorBuscadorDialog(ProveedorSelectorField::OnChanged onElegido, QWidget *parent)
    : FormDialog({.titulo = QStringLiteral("Elegir proveedor"), .confirmar = QString(), .anchoMinimo = 0}, parent),
      onElegido_(std::move(onElegido)) {
    setFixedWidth(400 + 48);
    spinner_ = new BusySpinner(palette::primary, 18, 2);
    campo_ = new AppTextField({.label = QStringLiteral("Buscar por nombre..."),
                               .suffix = spinner_,
                               .leadingIcon = QStringLiteral("search")});
    campo_->setObjectName(QStringLiteral("buscarProveedor"));
    spinner_->hide();
    connect(campo_->lineEdit(), &QLineEdit::textChanged, this, &ProveedorBuscadorDialog::alCambiar);

    auto *vacio = new PlainLabel(QStringLiteral("Buscá para ver resultados"));
    vacio->setObjectName(QStringLiteral("sinResultados"));
    vacio->setAlignment(Qt::AlignCenter);
    vacio->setProperty("role", QStringLiteral("muted"));
    filas_ = new FilasPorClave;
    auto *lista = new QWidget;
    auto *listaLayout = new QVBoxLayout(lista);
    listaLayout->setContentsMargins(0, 0, 0, 0);
    listaLayout->addWidget(filas_);
    listaLayout->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("resultados"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(lista);
    area_ = new QStackedWidget;
    area_->addWidget(vacio);
    area_->addWidget(scroll);
    area_->setFixedHeight(280);
    agregar(campo_);
    agregar(area_);
    enfocarAlAbrir(campo_->lineEdit());
}

ProveedorBuscadorDialog::~ProveedorBuscadorDialog() { pendiente_.reset(); }

void ProveedorBuscadorDialog::abrir(QWidget *parent, ProveedorSelectorField::OnChanged onElegido) {
    FormDialog::abrir(new ProveedorBuscadorDialog(std::move(onElegido), parent), {});
}

void ProveedorBuscadorDialog::alCambiar(const QString &texto) {
    pendiente_.reset();
    if (texto.trimmed().isEmpty()) {
        ++busquedaActual_; // an answer still on its way no longer fits the text
        buscando_ = false;
        spinner_->hide();
        resultados_.clear();
        mostrarResultados();
        return;
    }
    pendiente_ = async::singleShot(350ms, [this, texto] {
        pendiente_.reset();
        async::detach(buscar(this, texto));
    });
}

async::Task<void> ProveedorBuscadorDialog::buscar(QPointer<ProveedorBuscadorDialog> self, QString texto) {
    const int numero = ++self->busquedaActual_;
    self->buscando_ = true;
    self->spinner_->show();
    std::optional<PaginatedResponse<ProveedorModel>> pagina;
    try {
        auto repository = state::container().read(proveedores_providers::proveedoresRepositoryProvider);
        pagina = co_await repository->listar(texto);
    } catch (...) {
        // A failed search leaves the results as they were.
    }
    if (!self || numero != self->busquedaActual_) co_return;
    self->buscando_ = false;
    self->spinner_->hide();
    if (!pagina) co_return;
    self->resultados_ = std::move(pagina->data);
    self->mostrarResultados();
}

void ProveedorBuscadorDialog::mostrarResultados() {
    filas_->mostrar(
        resultados_, [](const ProveedorModel &p) { return p.id; },
        [this](const ProveedorModel &p) {
            auto *fila = new ListTile(nullptr, p.nombre, p.cuit.value_or(QString()), nullptr);
            fila->setObjectName(QStringLiteral("proveedor"));
            fila->setOnTap([this, p] {
                if (onElegido_) onElegido_(p);
                accept();
            });
            return fila;
        });
    area_->setCurrentIndex(resultados_.empty() ? 0 : 1);
}
