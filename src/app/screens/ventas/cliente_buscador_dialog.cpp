/*
 * Fills the generic search dialog with what is particular to customers: the query, the look of a
 * row and two extra buttons. The base takes clientesBuscados as its search and fila() as the maker
 * of rows. A clicked row, the final-consumer button and a newly created customer all end in
 * elegir(), which reports the choice and closes the dialog.
 */
#include "screens/ventas/cliente_buscador_dialog.h"

#include "core/state/state.h"
#include "core/widgets/list_tile.h"
#include "providers/clientes_providers.h"
#include "screens/ventas/nuevo_cliente_dialog.h"

#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

namespace {

// One customer: the name over its DNI/CUIT; a click chooses it.
class FilaCliente : public ListTile {
public:
    // A customer without DNI/CUIT gets an empty second line.
    FilaCliente(const ClienteModel &cliente, std::function<void()> onClick)
        : ListTile(nullptr, cliente.nombre, cliente.dniCuit.value_or(QString()), nullptr), onClick_(std::move(onClick)) {
        setObjectName(QStringLiteral("cliente"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override {
        // Releasing outside the row cancels the click. Nothing here touches the row after
        // onClick_(), which closes the dialog that holds it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onClick_();
    }

private:
    std::function<void()> onClick_;
};

// The text is taken by value and the repository kept in a local, so both live in the coroutine
// while it waits. Only the page that comes back is offered; a customer beyond it is found by
// typing more.
async::Task<std::vector<ClienteModel>> clientesBuscados(QString texto) {
    auto repository = state::container().read(clientes_providers::clientesRepositoryProvider);
    auto pedido = repository->listar(texto);
    PaginatedResponse<ClienteModel> pagina = co_await std::move(pedido);
    co_return std::move(pagina.data);
}

} // namespace

ClienteBuscadorDialog::ClienteBuscadorDialog(OnElegido onElegido, QWidget *parent)
    : BuscadorDe({.titulo = QStringLiteral("Elegir cliente"),
                  .etiqueta = QStringLiteral("Buscar por nombre o DNI/CUIT..."),
                  .nombreCampo = QStringLiteral("buscarCliente"),
                  .cerrarAlTocarFuera = true},
                 clientesBuscados, parent),
      onElegido_(std::move(onElegido)) {
    auto *nuevo = boton(QStringLiteral("+ Nuevo cliente"), QStringLiteral("nuevoCliente"));
    auto *consumidor = boton(QStringLiteral("Consumidor final"), QStringLiteral("consumidorFinal"));
    connect(nuevo, &QPushButton::clicked, this, &ClienteBuscadorDialog::nuevoCliente);
    connect(consumidor, &QPushButton::clicked, this, [this] { elegir(std::nullopt); });
    agregarBoton(nuevo);
    agregarBoton(consumidor);
}

void ClienteBuscadorDialog::abrir(QWidget *parent, OnElegido onElegido) {
    FormDialog::abrir(new ClienteBuscadorDialog(std::move(onElegido), parent), {});
}

QWidget *ClienteBuscadorDialog::fila(const ClienteModel &cliente) {
    // The customer is captured by copy, so the row does not depend on the list of results it came
    // from.
    return new FilaCliente(cliente, [this, cliente] { elegir(cliente); });
}

// An empty optional is a real choice, the final consumer, and not a cancellation. The callback
// runs first, while the dialog is still open.
void ClienteBuscadorDialog::elegir(std::optional<ClienteModel> cliente) {
    if (onElegido_) onElegido_(std::move(cliente));
    accept();
}

// The second dialog answers later, when this one may already be gone, hence the guarded pointer.
// If no customer was created, this search stays open as it was.
void ClienteBuscadorDialog::nuevoCliente() {
    QPointer<ClienteBuscadorDialog> self(this);
    NuevoClienteDialog::abrir(this, [self](std::optional<ClienteModel> creado) {
        if (self && creado) self->elegir(std::move(creado));
    });
}
