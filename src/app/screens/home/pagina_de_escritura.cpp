#include "screens/home/pagina_de_escritura.h"

#include "controllers/escrituras_inciertas.h"
#include "screens/articulos/articulo_detail_screen.h"
#include "screens/articulos/articulos_list_screen.h"
#include "screens/caja/caja_screen.h"
#include "screens/clientes/cliente_detail_screen.h"
#include "screens/compras/compra_form_screen.h"
#include "screens/presupuestos/presupuesto_detail_screen.h"
#include "screens/proveedores/proveedor_detail_screen.h"
#include "screens/remitos/remito_detail_screen.h"
#include "screens/remitos/remito_form_screen.h"
#include "screens/ventas/venta_detail_screen.h"

#include <optional>

namespace pagina_de_escritura {

namespace {

using mapa_de_escrituras::Escritura;

template <typename Pagina> std::function<QWidget *()> delRegistro(const QString &id) {
    if (id.isEmpty()) return {};
    return [id] { return new Pagina(id); };
}

template <typename Pagina> std::function<QWidget *()> sinRegistro() {
    return [] { return new Pagina; };
}

} // namespace

std::function<QWidget *()> de(const EscrituraIncierta &escritura) {
    const std::optional<Escritura> tipo = escrituras_inciertas::escrituraLlamada(escritura.tipo);
    if (!tipo) return {};
    const QString &id = escritura.registroId;
    switch (*tipo) {
    case Escritura::pagoDeCliente: return delRegistro<ClienteDetailScreen>(id);
    case Escritura::pagoAProveedor: return delRegistro<ProveedorDetailScreen>(id);
    case Escritura::stockAjustado: return delRegistro<ArticuloDetailScreen>(id);
    case Escritura::notaDeCreditoEmitida: return delRegistro<VentaDetailScreen>(id);
    case Escritura::remitoConvertido: return delRegistro<RemitoDetailScreen>(id);
    case Escritura::presupuestoConvertido: return delRegistro<PresupuestoDetailScreen>(id);
    // The forms that make a new record offer the kept one when saved for the same record.
    case Escritura::compraRegistrada: return sinRegistro<CompraFormScreen>();
    case Escritura::remitoEmitido: return sinRegistro<RemitoFormScreen>();
    case Escritura::cajaAbierta:
    case Escritura::movimientoDeCaja: return sinRegistro<CajaScreen>();
    case Escritura::preciosActualizados: return sinRegistro<ArticulosListScreen>();
    default: return {};
    }
}

} // namespace pagina_de_escritura
