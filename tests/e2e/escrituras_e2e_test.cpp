// End to end: after each write that moves money, stock or a document's state, every page that
// shows what it changed shows the stand-in's new figure without being asked: the pages were
// open (and loaded) before the write, and stay open under the one that wrote or were left.
#include "intencion_de_prueba.h"
#include "compras_en_standin.h"

#include "controllers/mapa_de_escrituras.h"
#include "core/formato/dinero.h"
#include "core/widgets/pagina_con_estados.h"
#include "providers/articulos_providers.h"
#include "providers/clientes_providers.h"
#include "providers/compras_providers.h"
#include "providers/presupuestos_providers.h"
#include "providers/proveedores_providers.h"
#include "providers/remitos_providers.h"
#include "providers/servicios_providers.h"
#include "screens/articulos/articulo_detail_screen.h"
#include "screens/caja/caja_screen.h"
#include "screens/clientes/cliente_detail_screen.h"
#include "screens/presupuestos/presupuesto_detail_screen.h"
#include "screens/proveedores/proveedor_detail_screen.h"
#include "screens/socios/socio_detail_screen.h"
#include "screens/socios/socio_ficha.h"
#include "screens/ventas/ventas_contenidos.h"
#include "screens/ventas/ventas_list_screen.h"
#include "screenshot.h"
#include "services/articulos_repository.h"
#include "services/clientes_repository.h"
#include "services/compras_repository.h"
#include "services/presupuestos_repository.h"
#include "services/proveedores_repository.h"
#include "services/remitos_repository.h"
#include "services/servicios_repository.h"

#include <QLabel>
#include <QUuid>

#include <functional>

using namespace std::chrono_literals;

namespace e2e {

using mapa_de_escrituras::Escritura;

class EscriturasEndToEnd : public ComprasEnStandin {
protected:
    // The same id goes into the secure store, the call that opens the register, the summary query
    // and the membership charge, so that all of them refer to one register.
    static constexpr const char *kDevice = "d-e2e-escrituras";

    // The device id is stored before signing in, so that the application starts its session with
    // it, and the register is opened directly on the service with nothing in it. The assertion
    // returns only from here, so the caller must wrap the call to stop on failure.
    void empezar() {
        fakes.secureStore->values.insert(QStringLiteral("device_id"), QString::fromLatin1(kDevice));
        const auto caja = standin.call("POST", "/caja/abrir", {{"monto_inicial", 0}, {"device_id", kDevice}, {"nombre_dispositivo", nullptr}});
        ASSERT_EQ(caja.status, 201) << caja.body.dump();
        iniciarSesion();
    }

    // The texts of the labels of `pagina` that it shows (under other pages or not).
    static QStringList textosDe(QWidget *pagina) {
        QStringList out;
        for (auto *l : pagina->findChildren<QLabel *>())
            if (l->isVisibleTo(pagina)) out << l->text();
        return out;
    }
    // The register's summary line `etiqueta` ("Retiros") as the page shows it.
    static QString lineaDeCaja(QWidget *pagina, const QString &etiqueta) {
        // Reads the row's properties rather than its labels. When no row has that name the result
        // is empty, which equals no formatted amount, so a page whose summary is not drawn yet
        // does not count as up to date.
        for (QWidget *fila : pagina->findChildren<QWidget *>(QStringLiteral("resumenRow")))
            if (fila->property("etiqueta").toString() == etiqueta) return fila->property("monto").toString();
        return {};
    }
    template <typename P> P *abrir(P *pagina) {
        pages()->push(pagina);
        test::processEvents();
        return pagina;
    }
    // Registers the request under its kind of write and the keys of the records it touches, then
    // waits up to 20 seconds. The result is handed back, and an error in the request is thrown
    // here, which the refused payment below relies on.
    template <typename T> T escribir(Escritura e, mapa_de_escrituras::Claves k, async::Task<T> pedido) {
        return test::runSync(mapa_de_escrituras::registrar(e, std::move(k), std::move(pedido)), 20s);
    }

    // Figures held by the stand-in now.
    nlohmann::json resumenDeCaja() { return standin.get("/caja/actual?device_id=" + std::string(kDevice)).at("resumen"); }
    QString dineroDe(const nlohmann::json &centavos) { return dinero::texto(centavos.get<qint64>()); }
    int64_t saldoDeCliente(const std::string &id) { return standin.get("/clientes/" + id + "/cuenta-corriente").at("saldo"); }
    // The test uses a member's id for the client account as well, so this debt and
    // saldoDeCliente() describe one person through two routes.
    int64_t deudaDeSocio(const std::string &id) { return standin.get("/gimnasio/socios/" + id).at("saldo_cuenta_corriente"); }
    // Counts the entries on the page of movements that the call returns, not an overall total, to
    // compare them with the rows drawn.
    size_t movimientosDeProveedor(const std::string &id) {
        return standin.get("/proveedores/" + id + "/cuenta-corriente").at("movimientos").at("data").size();
    }

    template <typename P> auto repositorio(const P &proveedor) { return container().read(proveedor); }
    // Only the article's id and description are filled in; its other fields keep their defaults.
    // `formaPago` decides what the purchase moves: on account it is the supplier's balance, in
    // cash the register's withdrawals.
    NuevaCompra compraDe(const std::string &proveedorId, const nlohmann::json &articulo, const char *formaPago) {
        ArticuloModel a;
        a.id = QString::fromStdString(articulo.at("id").get<std::string>());
        a.descripcion = QString::fromStdString(articulo.at("descripcion").get<std::string>());
        return NuevaCompra{QString::fromStdString(proveedorId), QString::fromLatin1(formaPago), false, QString(),
                           {CompraItemDraft{a, 3, 12345}}};
    }
};

// Each row: the pages that show what the write changes, the write, and when they agree with
// the stand-in.
struct Caso {
    // Printed with any failure in the row, and also compared in the loop to pick the row that gets
    // a screenshot, so renaming that row means changing it there too.
    const char *escritura;
    // Opens the pages when called and returns them in the order opened, so the last is on top.
    // `alDia` finds them by that position.
    std::function<std::vector<QWidget *>()> paginas;
    // Runs after `paginas`, so it can use ids that the page step has just created.
    std::function<void()> escribir;
    // Called again and again while waiting, so it should only read and compare.
    std::function<bool(const std::vector<QWidget *> &)> alDia;
};

TEST_F(EscriturasEndToEnd, AfterEachWriteThePagesThatShowWhatItChangedShowTheServicesFigure) {
    ASSERT_NO_FATAL_FAILURE(empezar());
    const nlohmann::json proveedor = standin.get("/proveedores").at("data").at(0);
    const std::string proveedorId = proveedor.at("id");
    const QString qProveedorId = QString::fromStdString(proveedorId);
    const auto articulos = articulosBuscables(1);
    ASSERT_EQ(articulos.size(), 1u);
    const nlohmann::json articulo = articulos.at(0);
    const std::string articuloId = articulo.at("id");
    const nlohmann::json socio = standin.get("/gimnasio/socios").at("data").at(0);
    const std::string socioId = socio.at("id");
    const QString qSocioId = QString::fromStdString(socioId);
    const nlohmann::json servicio = standin.get("/gimnasio/servicios").at(0);
    // The first row waits for a debt above zero, which a free plan would not produce.
    ASSERT_GT(servicio.at("precio").get<int64_t>(), 0);

    const auto caja = [this] { return std::vector<QWidget *>{abrir(new CajaScreen)}; };
    // The four lines are compared with a single reading of the summary, so they are all held to
    // the same moment.
    const auto cajaAlDia = [this](QWidget *p) {
        const nlohmann::json r = resumenDeCaja();
        return lineaDeCaja(p, QStringLiteral("Ventas")) == dineroDe(r.at("ventas")) &&
               lineaDeCaja(p, QStringLiteral("Ingresos")) == dineroDe(r.at("ingresos")) &&
               lineaDeCaja(p, QStringLiteral("Retiros")) == dineroDe(r.at("retiros")) &&
               lineaDeCaja(p, QStringLiteral("Total efectivo")) == dineroDe(r.at("total_efectivo"));
    };
    // Balance and movements are separate parts of the page: the balance could be right while the
    // list of movements is still the old one, so both must agree.
    const auto proveedorAlDia = [&](QWidget *p) {
        return textosDe(p).contains(QStringLiteral("Saldo: ") + dinero::texto(saldoDe(proveedorId))) &&
               p->findChildren<QWidget *>(QStringLiteral("movimiento")).size() ==
                   static_cast<qsizetype>(movimientosDeProveedor(proveedorId));
    };
    const auto socioAlDia = [&](QWidget *socioPage, QWidget *clientePage) {
        return textosDe(socioPage).contains(socio_ficha::textoDeCuenta(deudaDeSocio(socioId))) &&
               textosDe(clientePage).contains(QStringLiteral("Saldo: ") + dinero::texto(saldoDeCliente(socioId)));
    };
    // Empty until a conversion returns its sale, and until then ventasAlDia() is false. The second
    // conversion replaces the id, so its row looks for its own sale and not the earlier one.
    std::optional<QString> ventaNueva;
    const auto ventasAlDia = [&](QWidget *p) {
        // The cast is unchecked: a row that uses this must pass the page it opened as a
        // VentasListScreen.
        auto *ventas = static_cast<VentasListScreen *>(p);
        return ventaNueva && ventas->operaciones()->lista()->lista()->fila(*ventaNueva) != nullptr;
    };
    // Set while the pages are being opened and read by the write that follows. The lambdas capture
    // these by reference, so they have to outlive the table.
    std::optional<QString> presupuestoId;
    std::optional<QString> remitoId;

    const std::vector<Caso> casos{
        {"membresía cobrada a cuenta corriente",
         [&] { return std::vector<QWidget *>{abrir(new SocioDetailScreen(qSocioId)), abrir(new ClienteDetailScreen(qSocioId))}; },
         [&] {
             auto pedido = repositorio(servicios_providers::serviciosRepositoryProvider)
                               ->asignar(QString::fromLatin1(kDevice), QStringLiteral("cuenta_corriente"),
                                         QUuid::createUuid().toString(QUuid::WithoutBraces), std::nullopt,
                                         QString::fromStdString(servicio.at("id").get<std::string>()), qSocioId);
             // The only key given is the client's, yet the member's page must follow as well as
             // the client's.
             escribir(Escritura::membresiaCobrada, {.cliente = qSocioId}, std::move(pedido));
         },
         [&](const std::vector<QWidget *> &p) { return deudaDeSocio(socioId) > 0 && socioAlDia(p[0], p[1]); }},
        {"pago de cliente rechazado tras otro pago hecho en otra caja",
         [&] { return std::vector<QWidget *>{abrir(new SocioDetailScreen(qSocioId)), abrir(new ClienteDetailScreen(qSocioId))}; },
         [&] {
             // This payment bypasses the application and names another register, so the open pages
             // cannot know of it. It takes 100 cents off: a debt of 50000 is 49900 on the service
             // while the pages still show 50000.
             const auto otro = standin.call("POST", "/clientes/" + socioId + "/pagos",
                                            {{"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
                                             {"monto", 100}, {"forma_pago", "efectivo"}, {"device_id", "otra-caja"}});
             ASSERT_EQ(otro.status, 201) << otro.body.dump();
             auto pedido = repositorio(clientes_providers::clientesRepositoryProvider)
                               ->registrarPago(test::intencion(), qSocioId, QStringLiteral("cheque"), 100, std::nullopt);
             // The refusal is expected. The write changes nothing itself, so what the pages have
             // to pick up is the other register's payment: a write that fails must refresh them
             // too.
             EXPECT_THROW(escribir(Escritura::pagoDeCliente, {.cliente = qSocioId}, std::move(pedido)), ApiError);
         },
         [&](const std::vector<QWidget *> &p) { return socioAlDia(p[0], p[1]); }},
        {"compra a cuenta corriente",
         [&] { return std::vector<QWidget *>{abrir(new ArticuloDetailScreen(QString::fromStdString(articuloId))),
                                             abrir(new ProveedorDetailScreen(qProveedorId))}; },
         [&] {
             // Only the supplier is given as a key, but the article's page must show the new stock
             // as well.
             escribir(Escritura::compraRegistrada, {.proveedor = qProveedorId},
                      repositorio(compras_providers::comprasRepositoryProvider)->crear(test::intencion(), compraDe(proveedorId, articulo, "cuenta_corriente")));
         },
         [&](const std::vector<QWidget *> &p) {
             return proveedorAlDia(p[1]) &&
                    textosDe(p[0]).contains(QStringLiteral("Stock actual: ") + QString::number(stockDe(articulo)));
         }},
        {"compra en efectivo", [&] { return caja(); },
         [&] {
             // The same purchase paid in cash. Its check also asks for withdrawals above zero, so
             // that a summary with nothing in it cannot pass by matching itself.
             escribir(Escritura::compraRegistrada, {.proveedor = qProveedorId},
                      repositorio(compras_providers::comprasRepositoryProvider)->crear(test::intencion(), compraDe(proveedorId, articulo, "efectivo")));
         },
         [&](const std::vector<QWidget *> &p) { return resumenDeCaja().at("retiros").get<int64_t>() > 0 && cajaAlDia(p[0]); }},
        {"pago a proveedor en efectivo",
         [&] { return std::vector<QWidget *>{abrir(new CajaScreen), abrir(new ProveedorDetailScreen(qProveedorId))}; },
         [&] {
             // A cash payment of 50.00 moves two things at once, the register's withdrawals and
             // the supplier's account, so both pages are watched.
             escribir(Escritura::pagoAProveedor, {.proveedor = qProveedorId},
                      repositorio(proveedores_providers::proveedoresRepositoryProvider)
                          ->registrarPago(test::intencion(), qProveedorId, QStringLiteral("efectivo"), 5000, std::nullopt));
         },
         [&](const std::vector<QWidget *> &p) { return cajaAlDia(p[0]) && proveedorAlDia(p[1]); }},
        {"remito convertido en venta",
         [&] {
             // The note is created before the pages open and without registering the write, so
             // what they load already includes it and the conversion is the only change left to
             // notice.
             auto crear = repositorio(remitos_providers::remitosRepositoryProvider)
                              ->crear(test::intencion(), std::nullopt, {RemitoLinea{QString::fromStdString(articuloId), 1}});
             remitoId = test::runSync(std::move(crear), 20s).id;
             // The sales list on top: its rows are made only while in sight.
             return std::vector<QWidget *>{abrir(new CajaScreen), abrir(new VentasListScreen)};
         },
         [&] {
             // The answer carries the new sale's id, which the sales list is then searched for.
             const VentaModel venta = escribir(Escritura::remitoConvertido, {.remito = remitoId},
                                               repositorio(remitos_providers::remitosRepositoryProvider)
                                                   ->convertirAVenta(test::intencion(), *remitoId, QStringLiteral("efectivo")));
             ventaNueva = venta.id;
         },
         [&](const std::vector<QWidget *> &p) { return cajaAlDia(p[0]) && ventasAlDia(p[1]); }},
        {"presupuesto convertido en venta",
         [&] {
             // A quote for one unit of the article, made ahead of the pages because the detail
             // page needs its id to open.
             DatosPresupuesto datos;
             datos.lineas = {LineaPresupuesto{QString::fromStdString(articuloId), 1, std::nullopt, QString()}};
             auto crear = repositorio(presupuestos_providers::presupuestosRepositoryProvider)->crear(datos);
             presupuestoId = test::runSync(std::move(crear), 20s).id;
             return std::vector<QWidget *>{abrir(new CajaScreen), abrir(new PresupuestoDetailScreen(*presupuestoId)),
                                           abrir(new VentasListScreen)};
         },
         [&] {
             // Three pages depend on this write: the register's totals, the quote's state, which
             // must read "Convertido", and the sales list with the new sale.
             const VentaModel venta = escribir(Escritura::presupuestoConvertido, {.presupuesto = presupuestoId},
                                               repositorio(presupuestos_providers::presupuestosRepositoryProvider)
                                                   ->convertirAVenta(test::intencion(), *presupuestoId, QStringLiteral("efectivo")));
             ventaNueva = venta.id;
         },
         [&](const std::vector<QWidget *> &p) {
             return cajaAlDia(p[0]) && textosDe(p[1]).contains(QStringLiteral("Convertido")) && ventasAlDia(p[2]);
         }},
        {"ajuste de stock",
         [&] { return std::vector<QWidget *>{abrir(new ArticuloDetailScreen(QString::fromStdString(articuloId)))}; },
         [&] {
             // A negative amount takes units out: with 10 in stock the page must come to show 8.
             escribir(Escritura::stockAjustado, {.articulo = QString::fromStdString(articuloId)},
                      repositorio(articulos_providers::articulosRepositoryProvider)
                          ->ajustarStock(test::intencion(), QString::fromStdString(articuloId), -2, QStringLiteral("Rotura")));
         },
         [&](const std::vector<QWidget *> &p) {
             return textosDe(p[0]).contains(QStringLiteral("Stock actual: ") + QString::number(stockDe(articulo)));
         }},
    };

    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.escritura);
        const std::vector<QWidget *> paginas = caso.paginas();
        // Loaded before the write: what they show then is the old figure.
        for (QWidget *p : paginas) {
            // A page without this widget fails the wait instead of being taken as loaded.
            auto *estados = p->findChild<PaginaConEstados *>();
            ASSERT_TRUE(test::waitUntil([&] { return estados && !estados->cargando(); }, 15s));
        }
        // The assertions inside a row's write return only from its lambda; the wrapper ends the
        // test there instead of polling for a change that was not made.
        ASSERT_NO_FATAL_FAILURE(caso.escribir());
        // The service is asked again on each poll, so page and figure only have to agree at some
        // point within 15 seconds. On failure the labels of the page on top are printed.
        EXPECT_TRUE(test::waitUntil([&] { return caso.alDia(paginas); }, 15s)) << textosDe(paginas.back()).join(" | ").toStdString();
        if (std::string(caso.escritura) == "compra a cuenta corriente") test::grabToPng(app.get(), "e2e_escrituras_proveedor");
        // One pop for each page opened brings the stack back to where the row began. The pointers
        // in `paginas` are not used after this.
        for (size_t i = 0; i < paginas.size(); ++i) pages()->pop();
        test::processEvents();
    }
}

} // namespace e2e
