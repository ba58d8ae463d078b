/*
 * Scripts the service's answers, builds sample models and drives the point of sale through its
 * visible controls. SetUp leaves a plain starting state, and a test replaces an answer by
 * scripting the same route again, before the page or dialog that reads it opens. The usual path is
 * to fill the cart, open the page, choose method and customer, press charge, and then look at the
 * dialogs, the recorded requests and the providers. Page, cart and held charge share one
 * container, which lasts until empezarDeNuevo() replaces it.
 */
#pragma once

// The point of sale offscreen against the scripted service: articles, customers, the Point
// terminal answers and the steps of a charge.
#include "app/screens/caja/caja_pages_fixture.h"

#include "controllers/cart_controller.h"
#include "controllers/venta_controller.h"
#include "controllers/venta_en_curso.h"
#include "core/widgets/interruptor.h"
#include "core/widgets/primary_button.h"
#include "screens/ventas/articulo_search_field.h"
#include "screens/ventas/cart_list.h"
#include "screens/ventas/cliente_buscador_dialog.h"
#include "screens/ventas/cliente_selector_field.h"
#include "screens/ventas/efectivo_pago_dialog.h"
#include "screens/ventas/forma_pago_selector.h"
#include "screens/ventas/point_charge_dialog.h"
#include "screens/ventas/pos_screen.h"
#include "screens/ventas/venta_resultado_dialog.h"

#include <QLineEdit>
#include <QPushButton>

using test::Answer;
using test::OJson;
using namespace std::chrono_literals;

namespace pos_test {

// Ends in the same id that unaTerminal() hands out for a new intent; if the two differ, the poll
// finds no scripted answer.
inline const char *const kIntent = "/tenant/mercadopago/payment-intent/ord-1";

// Prices are in cents, so 150000 is $ 1.500. The sale and current prices are equal, and the bar
// code is built from the id: "a1" gives "779a1".
inline ArticuloModel articulo(const char *id, qint64 precio, const char *descripcion) {
    ArticuloModel a;
    a.id = QString::fromLatin1(id);
    a.descripcion = QString::fromUtf8(descripcion);
    a.codigoBarras = QStringLiteral("779%1").arg(a.id);
    a.precioVenta = precio;
    a.precioVigente = precio;
    return a;
}

inline ClienteModel cliente(const char *id, const char *nombre, qint64 porcentaje = 0) {
    ClienteModel c;
    c.id = QString::fromLatin1(id);
    c.nombre = QString::fromUtf8(nombre);
    c.condicionIva = QStringLiteral("consumidor_final");
    c.porcentajeDescuento = porcentaje;
    return c;
}

// A fixed answer: it does not follow the cart that was sent, so totals should be checked on the
// page or in the request body.
inline OJson ventaJson(qint64 numero = 41, qint64 total = 10000) {
    return {{"id", "v-srv"},       {"numero", numero},     {"subtotal", total},      {"descuento", 0},
            {"total", total},      {"forma_pago", "efectivo"}, {"tipo_comprobante", "X"}, {"estado", "completada"},
            {"created_at", "2026-03-07T09:00:00Z"}};
}

class PosScreenTest : public test::CajaPagesFixture {
protected:
    // The base set-up runs first because the lines after it script the service it prepares.
    void SetUp() override {
        CajaPagesFixture::SetUp();
        conectado(false);
        arca(false);
        service.on("GET", "/caja/actual", Answer::json(404, test::sinCajaJson()));
        service.on("GET", "/notificaciones", Answer::json({{"total", 0}, {"data", OJson::array()}}));
        service.on("POST", "/ventas", Answer::json(201, ventaJson()));
    }
    // A new run: the page of the last one goes before its container.
    void empezarDeNuevo() {
        // The event loop has to turn between replacing the page and resetting the container, so
        // that a page waiting to be deleted is gone while its providers still exist. Scripted
        // answers outlive this call, and tests that count requests clear the log themselves.
        if (pages()->top()) pages()->replaceAll(new QWidget);
        test::processEvents();
        resetContainer();
    }
    void conectado(bool si) { service.on("GET", "/tenant/mercadopago/status", Answer::json({{"connected", si}})); }
    void arca(bool activo, const char *ambiente = "produccion") {
        service.on("GET", "/arca/estado", Answer::json({{"activo", activo}, {"ambiente", ambiente}}));
    }
    // The intent is already finished at the first poll, so one step of the timers is enough for an
    // approval.
    void unaTerminal() {
        service.on("GET", "/tenant/mercadopago/devices", Answer::json({{"devices", {{{"id", "T1"}}}}}));
        service.on("POST", "/tenant/mercadopago/payment-intent", Answer::json(201, {{"payment_intent_id", "ord-1"}}));
        service.on("GET", kIntent, Answer::json({{"status", "FINISHED"}}));
    }
    // Belongs to the current container, so ask for it again after empezarDeNuevo() instead of
    // keeping the pointer.
    std::shared_ptr<CartNotifier> cart() { return container().read(cart_controller::cartProvider.notifier()); }
    // Four additions make three lines, because the repeated a2 raises its quantity to 2. The total
    // is 150000 + 70100 + 990000 = 1210100 cents, or $ 12.101.
    void tresLineas() {
        cart()->agregar(articulo("a1", 150000, "Proteína whey 1 kg"));
        cart()->agregar(articulo("a2", 35050, "Agua mineral 500 ml"));
        cart()->agregar(articulo("a2", 35050, "Agua mineral 500 ml"));
        cart()->agregar(articulo("a3", 990000, "Guantes de entrenamiento"));
    }
    PosScreen *abrirPos() {
        // The count covers all requests since the log was last cleared, so on a second visit
        // within a test this wait may already be met by the first one.
        auto *pos = open(new PosScreen);
        // The Mercado Pago status and the invoicing status have been read.
        EXPECT_TRUE(test::waitUntil([&] { return service.requests("GET", "/tenant/mercadopago/status").size() >= 1; }));
        test::processEvents(5);
        return pos;
    }
    PosScreen *pos() const { return top<PosScreen>(); }
    VentaEnCurso enCurso() { return container().read(venta_en_curso::ventaEnCursoProvider); }
    std::vector<test::RecordedRequest> ventas() const { return service.requests("POST", "/ventas"); }
    void metodo(const QString &codigo) {
        // Hidden buttons are skipped and only the first match is clicked. With no match nothing is
        // clicked, and the check below fails unless that method was already chosen.
        for (auto *b : pos()->findChildren<QAbstractButton *>())
            if (b->isVisible() && b->text() == forma_pago_selector::etiquetaFormaPago(codigo)) {
                QTest::mouseClick(b, Qt::LeftButton);
                break;
            }
        ASSERT_EQ(pos()->formaPago(), codigo);
    }
    // Chooses the customer through the field's search dialog.
    void elegirCliente(const ClienteModel &c) {
        OJson json = {{"id", c.id.toStdString()},
                      {"nombre", c.nombre.toStdString()},
                      {"condicion_iva", "consumidor_final"},
                      {"porcentaje_descuento", c.porcentajeDescuento}};
        // This answer to /clientes stays in place after the choice, until another one is scripted.
        service.on("GET", "/clientes", Answer::json({{"data", {json}}, {"current_page", 1}, {"last_page", 1}, {"total", 1}}));
        auto *campo = shown<ClienteSelectorField>(QStringLiteral("clienteSelector"));
        ASSERT_NE(campo, nullptr);
        QTest::mouseClick(campo, Qt::LeftButton);
        ASSERT_TRUE(waitDialog<ClienteBuscadorDialog>());
        type(QStringLiteral("buscarCliente"), c.nombre);
        // Moves the timers past the pause the search makes after typing, without a real wait.
        timers.advance(350ms);
        QWidget *fila = nullptr;
        ASSERT_TRUE(test::waitUntil([&] { return (fila = shown(QStringLiteral("cliente"))) != nullptr; }));
        QTest::mouseClick(fila, Qt::LeftButton);
        ASSERT_TRUE(waitNoDialog());
        // The dialog can close before the page has taken the customer, so the id is waited for as
        // well.
        ASSERT_TRUE(test::waitUntil([&] { return pos()->cliente() && pos()->cliente()->id == c.id; }));
    }
    void cobrar() { click(QStringLiteral("cobrar")); }
    // Confirms the cash tender with `monto`.
    void pagarEfectivo(const QString &monto) {
        // The amount is typed in pesos, unlike the models' cents, and the charge must have been
        // started before this call.
        ASSERT_TRUE(waitDialog<EfectivoPagoDialog>());
        type(QStringLiteral("monto"), monto);
        click(QStringLiteral("confirmar"));
    }
    bool esperarResultado() { return waitDialog<VentaResultadoDialog>(); }
    // The Point dialog holds its payment intent and polls: its "Cancelar" is enabled.
    bool esperarCobroEnCurso() {
        // Wait for this before advancing the timers: until the intent is held there is no poll for
        // them to set off. The dialog is looked up on each try because it may not be open yet.
        return test::waitUntil([&] {
            auto *point = dialog<PointChargeDialog>();
            auto *cancelar = point ? point->findChild<QPushButton *>(QStringLiteral("cancelar")) : nullptr;
            return cancelar && cancelar->isEnabled();
        });
    }
    QString totalMostrado() const { return textOf(QStringLiteral("total")); }
};

} // namespace pos_test
