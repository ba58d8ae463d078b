/*
 * Holds the sale being charged: its id, customer, Point charge or attempt, the sale sent and the
 * articles set aside. Changes are made on a copy of the state and handed to cambiar, which
 * publishes it and writes it to disk with the cart when there is something to keep. A kept charge
 * or sent sale locks the cart; articles added meanwhile wait in apartados until soltarApartados
 * finds the lock gone. enviando must come before the request leaves, and envioRechazado or limpiar
 * once its outcome is known.
 */
#include "controllers/venta_en_curso.h"

#include "controllers/cart_controller.h"
#include "controllers/cobro_guardado.h"
#include "controllers/cobro_recuperado.h"
#include "controllers/venta_controller.h"
#include "core/offline/escritura_offline.h"

namespace {

// Marker that mpOrderId can hold in place of an order id. It does not count as an approved Point
// charge, and mpOrderIdParaEnviar leaves it out.
const QString kManual = QStringLiteral("manual");

} // namespace

bool VentaEnCurso::cobroPointAprobado() const { return mpOrderId && *mpOrderId != kManual; }

bool VentaEnCurso::cobroRetenido() const { return cobroPointAprobado() || intentoPoint.has_value(); }

std::optional<QString> VentaEnCurso::mpOrderIdParaEnviar() const {
    return cobroPointAprobado() ? mpOrderId : std::nullopt;
}

bool VentaEnCurso::guardada() const { return cobroRetenido() || envio.has_value(); }

VentaEnCurso VentaEnCursoNotifier::build() {
    // An emptied cart is a sale given up or recorded: its charge goes with it. A sale of unknown
    // outcome goes only when it is settled.
    std::weak_ptr<NotifierBase> weak = keepAlive();
    ref().listen<std::vector<CartItem>>(cart_controller::cartProvider,
                                        [weak](const std::vector<CartItem> *, const std::vector<CartItem> &cart) {
                                            // The listener holds a weak reference, so it does not
                                            // keep the notifier alive; once that is released, cart
                                            // changes are ignored.
                                            auto self = std::static_pointer_cast<VentaEnCursoNotifier>(weak.lock());
                                            if (self && cart.empty() && !self->state().envio) self->limpiar();
                                        });
    // A sale or a charge kept when the last run ended comes back (the cart brings back its lines).
    archivo_ = cobro_guardado::archivoDeLaSesion(ref());
    // Watched, so a change in what was recovered builds this state again from it.
    const cobro_guardado::Recuperado recuperado = ref().watch(cobro_recuperado::recuperadoProvider);
    return recuperado.guardado ? recuperado.guardado->venta : VentaEnCurso();
}

bool VentaEnCursoNotifier::cambiar(VentaEnCurso nuevo) {
    // Taken before the change, because dropping the last thing worth keeping must reach the disk
    // too: clearing envio with no charge held goes from true to false and is still written.
    const bool antes = state().guardada();
    setState(std::move(nuevo));
    // True here means there was nothing to write, not that a write succeeded.
    if (!archivo_ || !(antes || state().guardada())) return true;
    return cobro_guardado::escribir(*archivo_, state(), ref().read(cart_controller::cartProvider));
}

// The id is made once and then reused, so repeated attempts at the same sale carry the same id.
QString VentaEnCursoNotifier::ventaId() {
    VentaEnCurso actual = state();
    if (actual.ventaId) return *actual.ventaId;
    actual.ventaId = escritura_offline::nuevoId();
    cambiar(actual);
    return *actual.ventaId;
}

void VentaEnCursoNotifier::guardarCobroPoint(QString resultado, std::optional<ClienteModel> cliente,
                                             std::optional<qint64> monto) {
    VentaEnCurso actual = state();
    actual.mpOrderId = std::move(resultado);
    actual.cliente = std::move(cliente);
    // The amount is kept only with an approved charge: a result of "manual" with 5000 stores the
    // marker and no amount.
    actual.montoCobrado = actual.cobroPointAprobado() ? monto : std::nullopt;
    cambiar(std::move(actual));
}

void VentaEnCursoNotifier::guardarIntentoPoint(std::optional<IntentoPoint> intento,
                                               std::optional<ClienteModel> cliente) {
    VentaEnCurso actual = state();
    // Ending an attempt (nullopt) keeps the customer already held; only a new attempt replaces it.
    if (intento) actual.cliente = std::move(cliente);
    actual.intentoPoint = std::move(intento);
    cambiar(std::move(actual));
}

void VentaEnCursoNotifier::guardarCliente(std::optional<ClienteModel> cliente) {
    if (state().cliente == cliente) return;
    VentaEnCurso actual = state();
    actual.cliente = std::move(cliente);
    cambiar(std::move(actual));
}

bool VentaEnCursoNotifier::enviando(NuevaVenta venta) {
    VentaEnCurso actual = state();
    // An id given by the caller wins, then the one already held, and only then a new one; both
    // places end with the same id.
    if (!venta.id) venta.id = actual.ventaId ? *actual.ventaId : escritura_offline::nuevoId();
    actual.ventaId = venta.id;
    // The customer shown with it is the one it is sent for.
    if (actual.cliente && actual.cliente->id != venta.clienteId) actual.cliente.reset();
    actual.envio = std::move(venta);
    // With envio set the state counts as kept, so cambiar writes it if there is an archive, and a
    // false result tells the caller not to send.
    return cambiar(std::move(actual));
}

// Only envio goes: the sale id and any charge stay, so a corrected retry keeps both.
void VentaEnCursoNotifier::envioRechazado() {
    if (!state().envio) return;
    VentaEnCurso actual = state();
    actual.envio.reset();
    cambiar(std::move(actual));
}

void VentaEnCursoNotifier::limpiar() {
    VentaEnCurso limpio;
    // Articles set aside belong to the next sale, so they outlive this one.
    limpio.apartados = state().apartados;
    if (state() != limpio) cambiar(std::move(limpio));
}

bool VentaEnCursoNotifier::carritoBloqueado() {
    // The loading test covers a sale being queued, which never passes through enviando and so has
    // no envio.
    return state().guardada() || ref().read(venta_controller::ventaControllerProvider).isLoading();
}

VentaEnCursoNotifier::Agregado VentaEnCursoNotifier::agregarOApartar(const ArticuloModel &articulo) {
    if (!carritoBloqueado())
        return ref().read(cart_controller::cartProvider.notifier())->agregar(articulo) ? Agregado::alCarrito
                                                                                        : Agregado::rechazado;
    VentaEnCurso actual = state();
    // Appended without merging: the same article added twice is held twice and later added to the
    // cart twice.
    actual.apartados.push_back(articulo);
    cambiar(std::move(actual));
    return Agregado::apartado;
}

void VentaEnCursoNotifier::soltarApartados() {
    // Has to be called after the attempt leaves its loading state, or the cart still counts as
    // locked and nothing is released. A sale of unknown outcome keeps its envio, so the articles
    // go on waiting.
    if (state().apartados.empty() || carritoBloqueado()) return;
    VentaEnCurso actual = state();
    // The list is taken out and the state stored without it before the cart is filled, so no
    // article is pending and in the cart at once.
    const std::vector<ArticuloModel> apartados = std::move(actual.apartados);
    actual.apartados.clear();
    cambiar(std::move(actual));
    auto cart = ref().read(cart_controller::cartProvider.notifier());
    for (const ArticuloModel &articulo : apartados) cart->agregar(articulo);
}

namespace venta_en_curso {

const state::NotifierProvider<VentaEnCursoNotifier> ventaEnCursoProvider{
    {.name = QStringLiteral("ventaEnCursoProvider"), .sessionScoped = true}};

} // namespace venta_en_curso
