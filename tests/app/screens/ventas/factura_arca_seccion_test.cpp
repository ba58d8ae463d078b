// The invoice box of a sale: what it shows, its requests, and its document actions.
#include "screens/ventas/factura_arca_seccion.h"

#include "app/screens/ventas/ventas_pages_fixture.h"
#include "core/platform/platform.h"
#include "plain_text_check.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <condition_variable>
#include <mutex>

using test::Answer;
using test::waitUntil;
using test::OJson;

namespace factura_arca_seccion_test {

// The amounts agree with each other: 3719 net plus 781 VAT make 4500. The number and the CAE are
// present whatever `estado` says, so a title such as "Factura B: esperando a ARCA" must come from
// the status and not from a missing number.
OJson comprobanteJson(const char *estado, OJson error = nullptr) {
    OJson c = {{"id", "c1"},       {"estado", estado},          {"letra", "B"},           {"tipo", 6},
               {"punto_venta", 3}, {"nombre_tipo", "Factura B"}, {"importe_total", 4500}, {"importe_neto", 3719},
               {"importe_iva", 781}, {"ambiente", "produccion"}, {"numero_completo", "0003-00000015"},
               {"fecha", "2025-03-05"}, {"cae", "76123456789012"}, {"cae_vence", "2025-03-15"}, {"error", error}};
    return c;
}

// Goes through text to turn the OJson that the test helpers build into the Json handed to the
// model's parser.
VentaModel ventaDe(OJson json) { return VentaModel::fromJson(Json::parse(json.dump())); }

} // namespace factura_arca_seccion_test

using namespace factura_arca_seccion_test;

class FacturaArcaSeccionTest : public test::VentasPagesFixture {
protected:
    // The box for `venta` on a page of its own, once the invoicing status is read.
    FacturaArcaSeccion *mostrar(const VentaModel &venta) {
        // The buttons depend on the invoicing status, so the box is built only once that has been
        // read. The check is an EXPECT because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(waitUntil([&] { return !container().read(arca_providers::arcaEstadoProvider).isLoading(); }));
        auto *pagina = new QWidget;
        auto *v = new QVBoxLayout(pagina);
        seccion = new FacturaArcaSeccion(venta);
        v->addWidget(seccion);
        v->addStretch(1);
        open(pagina);
        test::processEvents();
        return seccion;
    }
    // The new answer is scripted before the provider is invalidated, so the read that follows gets
    // it. mostrar then waits for that read to end.
    void estadoActivo(bool activo) {
        service.on("GET", "/arca/estado", Answer::json({{"activo", activo}, {"razon_social", "Gimnasio Centro SRL"}}));
        container().invalidate(arca_providers::arcaEstadoProvider);
    }
    // The shown buttons of the box by object name, "name" or "name(off)" when disabled.
    QStringList botones() const {
        // Visibility is asked relative to the box, so buttons would be listed even while the box
        // itself is hidden. An empty list thus means that the box offers none.
        QStringList out;
        for (auto *b : seccion->findChildren<QPushButton *>())
            if (b->isVisibleTo(seccion)) out << b->objectName() + (b->isEnabled() ? "" : "(off)");
        return out;
    }
    // A missing label reads as empty text, which lets the table below use "" for boxes that have
    // no title or detail.
    QString texto(const char *nombre) const {
        auto *l = seccion->findChild<QLabel *>(nombre);
        return l ? l->text() : QString();
    }
    // Clicks the shown button of that name (the box makes its buttons again on every change).
    void pulsar(const char *nombre) {
        // The button is looked up afresh on each try, because a pointer kept from before could
        // belong to a button already replaced. Requiring it to be enabled also waits out a request
        // in progress. If none turns up, the failure is recorded and the click skipped.
        QPushButton *boton = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            for (auto *b : seccion->findChildren<QPushButton *>(nombre))
                if (b->isVisibleTo(seccion) && b->isEnabled()) boton = b;
            return boton != nullptr;
        })) << nombre;
        if (boton) QTest::mouseClick(boton, Qt::LeftButton);
        test::processEvents();
    }

    // Set by mostrar, which the other helpers need to have run first. The widget belongs to the
    // page it was laid out on, so the pointer is good only as long as that page.
    FacturaArcaSeccion *seccion = nullptr;
};

TEST_F(FacturaArcaSeccionTest, WhatItShowsByVoucherStatusStateAndSyncMark) {
    // Without a voucher, a button appears only when invoicing is active, the sale is completed and
    // it has been synced; changing one of the three leaves nothing. With a voucher its own status
    // decides: an authorised one keeps its document actions while invoicing is inactive, and a
    // rejected one can be retried even on a cancelled, unsynced sale.
    const struct {
        bool activo;
        const char *estadoVenta;
        bool pendienteSync;
        OJson comprobante;
        QStringList botones;
        QString titulo, detalle;
    } casos[] = {
        {false, "completada", false, nullptr, {}, "", ""},
        {true, "completada", false, nullptr, {"hacerFactura"}, "", ""},
        {true, "anulada", false, nullptr, {}, "", ""},
        {true, "completada", true, nullptr, {}, "", ""},
        {false, "completada", false, comprobanteJson("autorizado"),
         {"imprimirA4", "ticket", "whatsapp", "copiarEnlace", "pdf"}, "Factura B 0003-00000015",
         "CAE 76123456789012 · vence el 15/03/2025"},
        {true, "anulada", true, comprobanteJson("rechazado", "CUIT inválido"), {"reintentar"},
         "Factura B: ARCA la rechazó", "CUIT inválido"},
        {true, "completada", false, comprobanteJson("pendiente"), {"reintentar"}, "Factura B: esperando a ARCA",
         "Se pide sola apenas ARCA responda."},
    };
    for (const auto &c : casos) {
        estadoActivo(c.activo);
        OJson json = test::ventaJson("v1", 12, c.estadoVenta);
        if (!c.comprobante.is_null()) json["comprobante_arca"] = c.comprobante;
        VentaModel venta = ventaDe(json);
        // The sync mark is set on the parsed model, as the JSON built here does not carry it.
        venta.pendienteSync = c.pendienteSync;
        mostrar(venta);
        const std::string caso = std::string(c.activo ? "activo " : "inactivo ") + c.estadoVenta +
                                 (c.pendienteSync ? " sin sincronizar " : " ") + c.comprobante.dump();
        EXPECT_EQ(botones(), c.botones) << caso;
        // The box hides itself completely when it has no button to offer, so it leaves no empty
        // frame on the page.
        EXPECT_EQ(seccion->isVisibleTo(nav->top()), !c.botones.isEmpty()) << caso;
        EXPECT_EQ(texto("tituloFactura"), c.titulo) << caso;
        EXPECT_EQ(texto("detalleFactura"), c.detalle) << caso;
        if (c.botones.contains("imprimirA4")) test::grabToPng(nav.get(), "factura_arca_seccion");
        // Takes this case's page away before the status changes for the next one.
        nav->replaceAll(new QWidget);
    }
}

// Counts the reads of the sale: one for opening it, then one more for each answer to a retry,
// whether pending, refused or authorised, which makes four in all.
TEST_F(FacturaArcaSeccionTest, EveryAnswerToARequestReadsTheSaleAgainAndAFailureSaysWhy) {
    estadoActivo(true);
    service.on("GET", "/ventas/v1", Answer::json(test::ventaJson()));
    const auto lecturas = [&] { return service.requests("GET", "/ventas/v1").size(); };
    // The sale as its page holds it.
    auto sub = container().listen<state::AsyncValue<VentaModel>>(ventas_providers::ventaDetailProvider(QStringLiteral("v1")),
                                                                 [](auto *, const auto &) {});
    ASSERT_TRUE(waitUntil([&] { return lecturas() == 1; }));
    // The answers are used up in order, one per press: still pending, refused with a reason,
    // authorised.
    service.on("POST", "/ventas/v1/facturar",
               std::vector<Answer>{Answer::json(comprobanteJson("pendiente")),
                                   Answer::json(422, {{"message", "Falta el CUIT del negocio."}, {"errors", OJson::object()}}),
                                   Answer::json(comprobanteJson("autorizado"))});
    OJson json = test::ventaJson();
    // The box starts from a rejected voucher because that status offers the retry button.
    json["comprobante_arca"] = comprobanteJson("rechazado");
    mostrar(ventaDe(json));
    pulsar("reintentar");
    EXPECT_TRUE(waitForMessage("ARCA no la autorizó todavía."));
    EXPECT_TRUE(waitUntil([&] { return lecturas() == 2; }));
    // The message can show before the box has finished, so the end of the busy state is awaited
    // separately before pressing again.
    EXPECT_TRUE(waitUntil([&] { return !seccion->ocupada(); }));
    pulsar("reintentar");
    EXPECT_TRUE(waitForMessage("Falta el CUIT del negocio."));
    EXPECT_TRUE(waitUntil([&] { return !seccion->ocupada(); }));
    EXPECT_TRUE(waitUntil([&] { return lecturas() == 3; })) << "a refusal may have left a voucher on the sale";
    pulsar("reintentar");
    EXPECT_TRUE(waitUntil([&] { return lecturas() == 4; }));
    // Lets pending events run, so that a surplus read would be counted by the exact comparison
    // that follows.
    test::processEvents();
    EXPECT_EQ(lecturas(), 4u) << "one read per answer";
}

TEST_F(FacturaArcaSeccionTest, TheLinkIsCopiedOrOpenedOnlyWhenHttpsAndPrintingStaysAvailable) {
    estadoActivo(false);
    std::mutex mutex;
    std::condition_variable cambio;
    bool soltar = false;
    // Holds the answer back until the test sets `soltar`, which keeps the box busy long enough to
    // look at its buttons. The ten-second limit stops a failed test from hanging, and the
    // predicate makes the wait end at once if the flag was set earlier.
    service.on("POST", "/ventas/v1/factura/enlace", [&](const test::RecordedRequest &) {
        std::unique_lock lock(mutex);
        cambio.wait_for(lock, std::chrono::seconds(10), [&] { return soltar; });
        return Answer::json({{"enlace", "https://f.example/f/1"}, {"whatsapp", "https://wa.me/?text=f"}});
    });
    OJson json = test::ventaJson();
    json["comprobante_arca"] = comprobanteJson("autorizado");
    mostrar(ventaDe(json));
    pulsar("copiarEnlace");
    EXPECT_TRUE(waitUntil([&] { return seccion->ocupada(); }));
    // Only the two actions that need the link are switched off while it is being fetched. Printing
    // and saving do not depend on it and stay enabled.
    EXPECT_EQ(botones(), (QStringList{"imprimirA4", "ticket", "whatsapp(off)", "copiarEnlace(off)", "pdf"}));
    {
        // The flag is changed under the same mutex the handler waits with, and the inner block
        // gives the lock back before the test waits for the message.
        std::lock_guard lock(mutex);
        soltar = true;
        cambio.notify_all();
    }
    EXPECT_TRUE(waitForMessage("Enlace copiado"));
    EXPECT_EQ(fakes.clipboard->value, "https://f.example/f/1");
    EXPECT_TRUE(waitUntil([&] { return !seccion->ocupada(); }));

    pulsar("whatsapp");
    EXPECT_TRUE(waitUntil([&] { return fakes.urlLauncher->opened.size() == 1; }));
    EXPECT_EQ(fakes.urlLauncher->opened[0], QUrl("https://wa.me/?text=f"));

    EXPECT_TRUE(waitUntil([&] { return !seccion->ocupada(); }));
    // "enlace" is still https here and only the "whatsapp" address is not, so the check must look
    // at the address about to be opened. The count of opened addresses stays at 1.
    service.on("POST", "/ventas/v1/factura/enlace",
               Answer::json({{"enlace", "https://f.example/f/1"}, {"whatsapp", "javascript:alert(1)"}}));
    pulsar("whatsapp");
    EXPECT_TRUE(waitForMessage("El servicio dio un enlace que no es https; no se abrió."));
    EXPECT_EQ(fakes.urlLauncher->opened.size(), 1u);
}

TEST_F(FacturaArcaSeccionTest, PrintingAndSavingFailuresAreShownNotThrown) {
    estadoActivo(true);
    OJson json = test::ventaJson();
    json["comprobante_arca"] = comprobanteJson("autorizado");
    mostrar(ventaDe(json));
    pulsar("imprimirA4");
    EXPECT_TRUE(waitUntil([&] { return fakes.printing->printed.size() == 1; }));
    EXPECT_EQ(fakes.printing->printed[0].name, "Factura B 0003-00000015.pdf");
    pulsar("pdf");
    EXPECT_TRUE(waitUntil([&] { return fakes.printing->shared.size() == 1; }));

    // Works on a copy of the fake services with only printing taken out, so the other platform
    // services go on answering while both actions fail.
    platform::Services sinImpresion = fakes.services();
    sinImpresion.printing.reset();
    platform::setServices(sinImpresion);
    pulsar("ticket");
    // value(0) gives an empty text while there is no message yet, so the condition can be polled
    // from the start.
    EXPECT_TRUE(waitUntil([&] { return messages().value(0).startsWith("No se pudo imprimir: "); })) << messages().join("; ").toStdString();
    pulsar("pdf");
    // Searches all messages, because the printing failure from the previous press may still stand
    // in front of this one.
    EXPECT_TRUE(waitUntil([&] {
        for (const QString &m : messages())
            if (m.startsWith("No se pudo guardar el PDF: ")) return true;
        return false;
    }));
    // Puts printing back for whatever runs next. The checks above are EXPECTs, which do not leave
    // the test, so a failed one does not skip this step.
    platform::setServices(fakes.services());
}
