/*
 * Declares static functions that turn an identifier into the path of one resource, or of an action
 * or list below it. They share no state and need no order of calls; the result is a new string for
 * the caller to hand to a request. Pass the raw id, not one already encoded: "a%2Fb" would be
 * encoded a second time and come out as "a%252Fb".
 */
#pragma once

// Paths of the service's resources that carry an identifier, relative to the API root.
// The identifier is percent-encoded as one path segment: /clientes/a%2Fb for the id "a/b";
// ordinary ids read unchanged. The ids "." and ".." are refused with InvalidIdError: the URL
// layer decodes "%2E" back to "." and would resolve them as dot segments ("/articulos/
// buscar-codigo/.." would reach "/articulos").

#include <QString>

#include <stdexcept>

class ApiEndpoints {
public:
    // The class serves only as a scope for its static functions, so no instance can be made.
    ApiEndpoints() = delete;

    // Descends from std::logic_error through std::invalid_argument, whereas ApiError is a
    // std::runtime_error. A handler for failed requests alone does not catch it; one for
    // std::exception catches both.
    class InvalidIdError : public std::invalid_argument {
    public:
        // Explicit, so a plain string is not turned into an error by accident.
        explicit InvalidIdError(const QString &id);
    };

    static QString articulo(const QString &id);
    static QString articuloAjustarStock(const QString &id);
    static QString articuloMovimientos(const QString &id);

    // Kept apart from articulo(): here the value follows "buscar-codigo", not "articulos"
    // directly.
    static QString articuloBuscarCodigo(const QString &id);

    static QString cliente(const QString &id);
    static QString clientePagos(const QString &id);
    static QString clienteCuentaCorriente(const QString &id);
    static QString clienteEstadisticas(const QString &id);
    static QString clienteVentas(const QString &id);

    static QString compra(const QString &id);
    static QString compraAnular(const QString &id);

    static QString dispositivoReactivar(const QString &id);
    static QString dispositivoDesactivar(const QString &id);
    static QString dispositivoCerrarCaja(const QString &id);

    static QString empleado(const QString &id);

    static QString ejercicioImagen(const QString &id);

    static QString membresiaCancelar(const QString &id);
    static QString membresiaCongelar(const QString &id);
    static QString membresiaDescongelar(const QString &id);

    static QString rutina(const QString &id);
    static QString rutinaEnlace(const QString &id);

    static QString servicio(const QString &id);

    static QString socio(const QString &id);
    static QString socioRutinas(const QString &id);
    static QString socioMembresias(const QString &id);
    static QString socioHistorial(const QString &id);
    static QString socioIngresos(const QString &id);
    static QString socioDejarPasar(const QString &id);

    static QString tablet(const QString &id);

    static QString presupuesto(const QString &id);
    static QString presupuestoAnular(const QString &id);
    static QString presupuestoConvertirVenta(const QString &id);
    static QString presupuestoEnlace(const QString &id);
    static QString presupuestoDuplicar(const QString &id);

    static QString proveedor(const QString &id);
    static QString proveedorPagos(const QString &id);
    static QString proveedorCuentaCorriente(const QString &id);
    static QString proveedorCompras(const QString &id);

    static QString remito(const QString &id);
    static QString remitoAnular(const QString &id);
    static QString remitoConvertirVenta(const QString &id);

    static QString mercadoPagoModoIntegrado(const QString &id);

    // Takes the id that follows "payment-intent", not the one that mercadoPagoModoIntegrado()
    // places after "devices".
    static QString mercadoPagoPaymentIntentStatus(const QString &id);

    static QString venta(const QString &id);
    static QString ventaAnular(const QString &id);
    static QString ventaNotasCredito(const QString &id);
    static QString ventaFacturar(const QString &id);
    static QString ventaFacturaEnlace(const QString &id);
};
