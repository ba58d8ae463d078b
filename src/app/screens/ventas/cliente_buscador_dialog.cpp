#include "screens/ventas/cliente_buscador_dialog.h"

#include "core/async/timers.h"
#include "core/state/state.h"
#include "core/theme/palette.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/busy_spinner.h"
#include "core/widgets/filas_por_clave.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"
#include "providers/clientes_providers.h"
#include "screens/ventas/nuevo_cliente_dialog.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace {

constexpr auto kEsperaTipeoCliente = 350ms;

// One customer: the name over its DNI/CUIT; a click chooses it.
class FilaCliente : public ListTile {
public:
    FilaCliente(const ClienteModel &cliente, std::function<void()> onClick)
        : ListTile(nullptr, cliente.nombre, cliente.dniCuit.value_or(QString()), nullptr), onClick_(std::move(onClick)) {
        setObjectName(QStringLiteral("cliente"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onClick_();
    }

private:
    std::function<void()> onClick_;
};

} // namespace

ClienteBuscadorDialog::ClienteBuscadorDialog(OnElegido onElegido, QWidget *parent)
    : FormDialog({.titulo = QStringLiteral("Elegir cliente"), .confirmar = QString(), .anchoMinimo = 0,
                  .cerrarAlTocarFuera = true},
                 parent),
      onElegido_(std::move(onElegido)) {
    setFixedWidth(400 + 48);

    spinner_ = new BusySpinner(palette::primary, 18, 2);
    campo_ = new AppTextField({.label = QStringLiteral("Buscar por nombre o DNI/CUIT..."),
                               .suffix = spinner_,
                               .leadingIcon = QStringLiteral("search")});
    campo_->setObjectName(QStringLiteral("buscarCliente"));
    spinner_->hide(); // shown while a search runs
    connect(campo_->lineEdit(), &QLineEdit::textChanged, this, &ClienteBuscadorDialog::alCambiar);

    auto *vacio = new PlainLabel(QStringLiteral("Buscá para ver resultados"));
    vacio->setObjectName(QStringLiteral("sinResultados"));
    vacio->setAlignment(Qt::AlignCenter);
    vacio->setProperty("role", QStringLiteral("muted"));
    filas_ = new FilasPorClave;
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("resultados"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *lista = new QWidget;
    auto *listaLayout = new QVBoxLayout(lista);
    listaLayout->setContentsMargins(0, 0, 0, 0);
    listaLayout->addWidget(filas_);
    listaLayout->addStretch(1);
    scroll->setWidget(lista);
    area_ = new QStackedWidget;
    area_->addWidget(vacio);
    area_->addWidget(scroll);
    area_->setFixedHeight(280);

    auto *nuevo = boton(QStringLiteral("+ Nuevo cliente"), QStringLiteral("nuevoCliente"));
    auto *consumidor = boton(QStringLiteral("Consumidor final"), QStringLiteral("consumidorFinal"));
    connect(nuevo, &QPushButton::clicked, this, &ClienteBuscadorDialog::nuevoCliente);
    connect(consumidor, &QPushButton::clicked, this, [this] { elegir(std::nullopt); });
    agregarBoton(nuevo);
    agregarBoton(consumidor);
    agregar(campo_);
    agregar(area_);
    enfocarAlAbrir(campo_->lineEdit());
}

ClienteBuscadorDialog::~ClienteBuscadorDialog() { pendiente_.reset(); }

void ClienteBuscadorDialog::abrir(QWidget *parent, OnElegido onElegido) {
    FormDialog::abrir(new ClienteBuscadorDialog(std::move(onElegido), parent), {});
}

void ClienteBuscadorDialog::alCambiar(const QString &texto) {
    pendiente_.reset();
    if (texto.trimmed().isEmpty()) {
        ++busquedaActual_; // an answer still on its way no longer fits the text
        buscando_ = false;
        spinner_->hide();
        resultados_.clear();
        mostrarResultados();
        return;
    }
    pendiente_ = async::singleShot(kEsperaTipeoCliente, [this, texto] {
        pendiente_.reset();
        async::detach(buscar(this, texto));
    });
}

async::Task<void> ClienteBuscadorDialog::buscar(QPointer<ClienteBuscadorDialog> self, QString texto) {
    const int numero = ++self->busquedaActual_;
    self->buscando_ = true;
    self->spinner_->show();
    std::optional<PaginatedResponse<ClienteModel>> pagina;
    try {
        auto repository = state::container().read(clientes_providers::clientesRepositoryProvider);
        pagina = co_await repository->listar(texto);
    } catch (...) {
        // A failed search leaves the results as they were.
    }
    // Only the newest search changes the list: an older answer arriving late is stale.
    if (!self || numero != self->busquedaActual_) co_return;
    self->buscando_ = false;
    self->spinner_->hide();
    if (!pagina) co_return;
    self->resultados_ = std::move(pagina->data);
    self->mostrarResultados();
}

void ClienteBuscadorDialog::mostrarResultados() {
    filas_->mostrar(
        resultados_, [](const ClienteModel &c) { return c.id; },
        [this](const ClienteModel &c) { return new FilaCliente(c, [this, c] { elegir(c); }); });
    area_->setCurrentIndex(resultados_.empty() ? 0 : 1);
}

void ClienteBuscadorDialog::elegir(std::optional<ClienteModel> cliente) {
    if (onElegido_) onElegido_(std::move(cliente));
    accept();
}

void ClienteBuscadorDialog::nuevoCliente() {
    QPointer<ClienteBuscadorDialog> self(this);
    NuevoClienteDialog::abrir(this, [self](std::optional<ClienteModel> creado) {
        if (self && creado) self->elegir(std::move(creado));
    });
}
