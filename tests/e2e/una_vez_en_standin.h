#pragma once

// End to end on the writes that move money or stock: the stand-in answers a write after the
// client's receive time-out, and the user starts the same write again through its page, which
// shows the one of unknown outcome first.

#include "compras_en_standin.h"

#include "controllers/escrituras_inciertas.h"
#include "core/network/resultado_incierto.h"
#include "models/venta_model.h"
#include "screens/articulos/actualizar_precios_masivo_dialog.h"
#include "screens/articulos/ajustar_stock_dialog.h"
#include "screens/articulos/articulo_detail_screen.h"
#include "screens/articulos/articulos_list_screen.h"
#include "screens/clientes/cliente_detail_screen.h"
#include "screens/compras/compra_form_screen.h"
#include "screens/compras/compra_item_dialog.h"
#include "screens/compras/compras_list_screen.h"
#include "screens/presupuestos/presupuesto_detail_screen.h"
#include "screens/proveedores/proveedor_detail_screen.h"
#include "screens/remitos/remito_detail_screen.h"
#include "screens/remitos/remito_form_screen.h"
#include "screens/remitos/remitos_list_screen.h"
#include "screens/ventas/articulo_search_field.h"
#include "screens/ventas/item_cantidad_dialog.h"
#include "screens/ventas/nota_credito_form_screen.h"
#include "screens/ventas/venta_detail_screen.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <functional>

using namespace std::chrono_literals;

namespace e2e {

class UnaVezEndToEnd : public ComprasEnStandin {
protected:
    static constexpr const char *kDevice = "d-e2e-una-vez";

    // Signs in with this device's register open on the stand-in.
    void empezar() {
        fakes.secureStore->values.insert(QStringLiteral("device_id"), QString::fromLatin1(kDevice));
        const auto caja = standin.call("POST", "/caja/abrir", {{"monto_inicial", 0}, {"device_id", kDevice}, {"nombre_dispositivo", nullptr}});
        ASSERT_EQ(caja.status, 201) << caja.body.dump();
        iniciarSesion();
    }
    nlohmann::json resumenDeCaja() { return standin.get("/caja/actual?device_id=" + std::string(kDevice)).at("resumen"); }
    int64_t stockDe(const std::string &articuloId) { return ComprasEnStandin::stockDe(nlohmann::json{{"id", articuloId}}); }
    int64_t cantidadDeVentas() { return standin.get("/ventas").at("total"); }
    std::vector<EscrituraIncierta> inciertas() { return container().read(escrituras_inciertas::guardaProvider)->todas(); }
    bool mensajeTras(const QString &texto) {
        return test::waitUntil([&] { return messages().contains(texto); }, kEspera + 15s);
    }
    // How the next write to `ruta` fails after the stand-in carried it out: by default its
    // answer comes after the client's time-out.
    virtual void fallar(const std::string &ruta) { standin.answerLate("POST", ruta, kEspera + 2s); }
    // The user's write fails as fallar() says; then the user starts the same write again
    // (`empezar`): the page shows the one of unknown outcome first and it is sent again.
    void tardeYOtraVez(const std::string &ruta, const std::function<void()> &escribir, const std::function<void()> &empezar,
                       const std::function<bool()> &hecho) {
        fallar(ruta);
        escribir();
        ASSERT_TRUE(mensajeTras(resultado_incierto::mensaje())) << messages().join(" | ").toStdString();
        ASSERT_NO_FATAL_FAILURE(reenviarLaIncierta(empezar));
        ASSERT_TRUE(test::waitUntil(hecho, kEspera + 15s)) << messages().join(" | ").toStdString();
    }
    // "Registrar pago" on the account shown.
    void empezarPago() {
        ASSERT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("saldo")) != nullptr; }, 15s));
        clickShown(QStringLiteral("registrarPago"));
    }
    // Starts the write again with `empezar` and answers the page's question about the one of
    // unknown outcome with the button `eleccion` ("reenviar" or "otra").
    void elegirEnLaIncierta(const std::function<void()> &empezar, const char *eleccion) {
        empezar();
        ASSERT_TRUE(test::waitUntil([&] {
            return dialog() && dialog()->objectName() == QLatin1String("escrituraInciertaDialog");
        })) << "the page shows the write of unknown outcome first";
        test::grabToPng(dialog(), "e2e_escritura_incierta");
        confirmarEnDialogo(eleccion);
    }
    void reenviarLaIncierta(const std::function<void()> &empezar) { elegirEnLaIncierta(empezar, "reenviar"); }
    void pagarDesdeLaCuenta(const QString &monto) {
        ASSERT_NO_FATAL_FAILURE(empezarPago());
        ASSERT_TRUE(waitShown(QStringLiteral("monto")));
        typeShown(QStringLiteral("monto"), monto);
        clickShown(QStringLiteral("registrar"));
    }
    // "Convertir en venta" on the detail on top, confirmed as it comes (in cash).
    void convertirEnVenta() {
        ASSERT_TRUE(test::waitUntil([&] { return shown<QAbstractButton>(QStringLiteral("convertir")) &&
                                                 shown<QAbstractButton>(QStringLiteral("convertir"))->isEnabled(); }, 15s));
        click(QStringLiteral("convertir"));
        ASSERT_TRUE(test::waitUntil([&] { return dialog() != nullptr; }));
        confirmarEnDialogo("confirmar");
    }
    // A conversion answered after the time-out: the detail (`contenido` once loaded) reads the
    // document again and shows it converted, with nothing left to convert.
    void convertidoTarde(const std::string &ruta, const QString &contenido) {
        fallar(ruta);
        convertirEnVenta();
        ASSERT_TRUE(mensajeTras(resultado_incierto::mensaje())) << messages().join(" | ").toStdString();
        EXPECT_TRUE(test::waitUntil([&] { return shown(contenido) && !shown(QStringLiteral("convertir")); }, 15s));
        EXPECT_TRUE(inciertas().empty()) << "the document shown converted settles its conversion";
    }
};

} // namespace e2e
