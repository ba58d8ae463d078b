// "Cobros con Point": filters, paging, stale answers and the rows.
#include "screens/ventas/point_cobros_screen.h"

#include "app/screens/ventas/ventas_pages_fixture.h"
#include "core/widgets/chips_de_eleccion.h"
#include "core/widgets/filas_por_clave.h"
#include "screens/ventas/cobro_item.h"
#include "screens/ventas/venta_detail_screen.h"

#include <QLabel>
#include <QPushButton>

#include <condition_variable>
#include <mutex>

using test::Answer;
using test::waitUntil;
using test::OJson;

namespace point_cobros_screen_test {

// monto is in cents: 150050 is shown as $1500.50. With the default null venta the charge has no
// sale, and the fixed created_at gives each row the same date text, 03/02/2025 09:05.
OJson cobroJson(const char *id, qint64 monto, const char *estado, OJson venta = nullptr) {
    return {{"id", id},       {"monto", monto},           {"estado", estado},          {"terminal_id", "t1"},
            {"venta", venta}, {"usuario", {{"name", "Ana"}}}, {"mp_payment_id", nullptr}, {"created_at", "2025-02-03T09:05:00"}};
}

// Answers of one route held until released, in the order they were asked.
struct Retenidas {
    std::mutex mutex;
    std::condition_variable cambio;
    // Counts releases and never goes down, so a release made before its waiter arrives is not
    // lost.
    int liberadas = 0;
    void liberar() {
        std::lock_guard lock(mutex);
        ++liberadas;
        // Wakes all the waiters, because they wait for different counts and waking just one could
        // pick a waiter whose turn has not come.
        cambio.notify_all();
    }
    void esperar(int turno) {
        std::unique_lock lock(mutex);
        // After one release esperar(1) returns and esperar(2) goes on waiting. The ten-second
        // limit keeps a failed test from blocking a request for good; after it the answer goes out
        // anyway.
        cambio.wait_for(lock, std::chrono::seconds(10), [&] { return liberadas >= turno; });
    }
};

} // namespace point_cobros_screen_test

using namespace point_cobros_screen_test;

class PointCobrosScreenTest : public test::VentasPagesFixture {
protected:
    static constexpr const char *kRuta = "/tenant/mercadopago/cobros";

    PointCobrosScreen *abrir() {
        auto *s = open(new PointCobrosScreen);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this method
        // has to return the screen.
        EXPECT_TRUE(settledList(s->pagina()));
        return s;
    }
    static QStringList titulos(PointCobrosScreen *s) {
        QStringList out;
        // The cast is unchecked, so the rows must be ListTile widgets.
        for (QWidget *w : s->filas()->filas()) out << static_cast<ListTile *>(w)->title();
        return out;
    }
    void elegir(PointCobrosScreen *s, const char *chip) {
        QTest::mouseClick(s->chips()->chip(QString::fromUtf8(chip)), Qt::LeftButton);
    }
    static bool visible(PointCobrosScreen *s, const char *nombre) {
        auto *b = s->findChild<QPushButton *>(nombre);
        // Asks whether the button would show if the screen did, so the answer does not depend on
        // the screen's own visibility. A missing button counts as not visible.
        return b && b->isVisibleTo(s);
    }
    // Needs at least one recorded request, as back() on an empty list is undefined.
    std::string ultimaConsulta() const { return service.requests("GET", kRuta).back().query; }
};

TEST_F(PointCobrosScreenTest, PagesAppendUntilTheLastAndFiltersSendTheirQuery) {
    service.on("GET", kRuta, std::vector<Answer>{
                                 Answer::json(test::paginaJson(OJson::array({cobroJson("c1", 150050, "aprobado")}), 1, 2)),
                                 Answer::json(test::paginaJson(OJson::array({cobroJson("c2", 100, "rechazado")}), 2, 2)),
                             });
    auto *s = abrir();
    EXPECT_EQ(ultimaConsulta(), "page=1");
    EXPECT_EQ(titulos(s), QStringList{"$1500.50 · Aprobado"});
    click("cargarMas");
    // Two charges mean that page 2 was added to page 1; a replaced list would stay at one.
    EXPECT_TRUE(waitUntil([&] { return s->cobros().size() == 2; }));
    EXPECT_EQ(ultimaConsulta(), "page=2");
    EXPECT_EQ(titulos(s), (QStringList{"$1500.50 · Aprobado", "$1.00 · Rechazado"}));
    EXPECT_FALSE(visible(s, "cargarMas")) << "no footer on the last page";

    const struct {
        const char *chip, *consulta;
    } filtros[] = {{"Sin venta", "page=1&sin_venta=1"}, {"Pendientes", "page=1&estado=esperando"},
                   {"Devueltos", "page=1&estado=devuelto"}, {"Todos", "page=1"}};
    for (const auto &f : filtros) {
        // An empty page for each filter. The queries expected below also show that a filter starts
        // again at page 1 after page 2 had been loaded.
        service.on("GET", kRuta, Answer::json(test::paginaJson(OJson::array())));
        elegir(s, f.chip);
        EXPECT_TRUE(waitUntil([&] { return s->pagina()->mensaje() == "No hay cobros para mostrar."; })) << f.chip;
        EXPECT_EQ(ultimaConsulta(), f.consulta);
        EXPECT_TRUE(s->chips()->chip(QString::fromUtf8(f.chip))->isChecked());
    }
}

TEST_F(PointCobrosScreenTest, OnlyTheLoadStartedLastCountsWhicheverAnswersLast) {
    Retenidas retenidas;
    // Atomic because held requests overlap inside the handler.
    std::atomic<int> pedidos{0};
    service.on("GET", kRuta, [&](const test::RecordedRequest &r) {
        // The first load answers at once; "Aprobados" waits for the second release,
        // "Rechazados" for the first.
        const int turno = ++pedidos;
        if (turno == 2) retenidas.esperar(2);
        if (turno == 3) retenidas.esperar(1);
        // The answer follows the query and not the turn, so the row's title shows which filter's
        // page the screen kept.
        const bool rechazados = r.query.find("rechazado") != std::string::npos;
        return Answer::json(test::paginaJson(
            OJson::array({cobroJson(rechazados ? "r1" : "a1", 100, rechazados ? "rechazado" : "aprobado")})));
    });
    auto *s = abrir();
    elegir(s, "Aprobados");
    // The request must have arrived before the next chip is pressed, or the two could swap turns
    // and be released in the wrong order.
    ASSERT_TRUE(test::waitUntil([&] { return service.requests("GET", kRuta).size() >= 2; }));
    elegir(s, "Rechazados");
    ASSERT_TRUE(test::waitUntil([&] { return service.requests("GET", kRuta).size() >= 3; }));
    // The first release lets turn 3, "Rechazados", answer while turn 2 is still held.
    retenidas.liberar();
    EXPECT_TRUE(waitUntil([&] { return titulos(s) == QStringList{"$1.00 · Rechazado"}; }));
    retenidas.liberar();
    // respuestas() also counts an answer that is dropped. Waiting for the third proves the late
    // page was handled before the rows are checked again.
    EXPECT_TRUE(waitUntil([&] { return s->respuestas() == 3; }));
    EXPECT_EQ(titulos(s), QStringList{"$1.00 · Rechazado"}) << "the approved page came too late";
}

TEST_F(PointCobrosScreenTest, FailuresKeepTheRowsAndOfferTheSamePageAgain) {
    // Page 1 of 3, then a failure, then page 2 of 3. The retry has to ask for page 2 again, and
    // cargarMas must return because page 3 remains.
    service.on("GET", kRuta, std::vector<Answer>{
                                 Answer::json(test::paginaJson(OJson::array({cobroJson("c1", 100, "aprobado")}), 1, 3)),
                                 Answer::json(500, {{"message", "x"}}),
                                 Answer::json(test::paginaJson(OJson::array({cobroJson("c2", 200, "aprobado")}), 2, 3)),
                             });
    auto *s = abrir();
    click("cargarMas");
    EXPECT_TRUE(waitUntil([&] { return visible(s, "reintentarPagina"); }));
    EXPECT_EQ(titulos(s), QStringList{"$1.00 · Aprobado"});
    click("reintentarPagina");
    EXPECT_TRUE(waitUntil([&] { return s->cobros().size() == 2; }));
    EXPECT_EQ(ultimaConsulta(), "page=2");
    EXPECT_TRUE(visible(s, "cargarMas"));

    // Choosing a chip loads from page 1, so this failure concerns the whole list and is shown as
    // the page's message, with its own reintentar button in place of reintentarPagina.
    service.on("GET", kRuta, Answer::json(503, {{"message", "x"}}));
    elegir(s, "Todos");
    EXPECT_TRUE(waitUntil([&] { return s->pagina()->mensaje() == "No pudimos cargar los cobros."; }));
    service.on("GET", kRuta, Answer::json(test::paginaJson(OJson::array({cobroJson("c3", 300, "cancelado")}))));
    click("reintentar");
    // Down from two charges to one: a reload replaces the rows, where cargarMas adds to them.
    EXPECT_TRUE(waitUntil([&] { return s->cobros().size() == 1; }));
    EXPECT_EQ(ultimaConsulta(), "page=1");
}

TEST_F(PointCobrosScreenTest, RowsSayWhatHappenedToTheSaleAndOpenIt) {
    // Four charges cover the sale texts: approved without a sale, unpaid without one, linked to a
    // voided sale, and returned with a payment number.
    OJson pago = cobroJson("c4", 500, "devuelto");
    pago["mp_payment_id"] = "987";
    service.on("GET", kRuta,
               Answer::json(test::paginaJson(OJson::array(
                   {cobroJson("c1", 1000, "aprobado"), cobroJson("c2", 1000, "rechazado"),
                    cobroJson("c3", 1000, "procesando", {{"id", "v153"}, {"numero", 153}, {"estado", "anulada"}}), pago}))));
    service.on("GET", "/ventas/v153", Answer::json(test::ventaJson("v153", 153, "anulada")));
    service.on("GET", "/ventas/v153/notas-credito", Answer::json(OJson::array()));
    service.on("GET", "/arca/estado", Answer::json({{"activo", false}}));
    auto *s = abrir();
    QStringList lineas;
    for (QWidget *w : s->filas()->filas()) {
        auto *tile = static_cast<ListTile *>(w);
        QStringList partes{tile->title(), tile->subtitle(), w->findChild<QLabel *>("venta")->text()};
        // The label is missing from rows without an mp_payment_id, so the part is added only where
        // it exists, here for c4.
        if (auto *p = w->findChild<QLabel *>("pago")) partes << p->text();
        lineas << partes.join(" | ");
    }
    EXPECT_EQ(lineas, (QStringList{
                          "$10.00 · Aprobado | 03/02/2025 09:05 · Ana | Cobrado sin venta registrada",
                          "$10.00 · Rechazado | 03/02/2025 09:05 · Ana | Sin venta",
                          "$10.00 · Pendiente | 03/02/2025 09:05 · Ana | Venta #153 (anulada)",
                          "$5.00 · Devuelto | 03/02/2025 09:05 · Ana | Sin venta | Pago en Mercado Pago: 987",
                      }));
    test::grabToPng(nav.get(), "point_cobros");
    QTest::mouseClick(s->filas()->filas().at(0), Qt::LeftButton);
    // Gives a wrongly opened screen the chance to appear before the top one is checked.
    test::processEvents();
    EXPECT_EQ(top<PointCobrosScreen>(), s) << "a charge without a sale opens nothing";
    // Row 2 is c3, the one charge with a sale, and the venta's id v153 is what reaches the detail
    // screen.
    QTest::mouseClick(s->filas()->filas().at(2), Qt::LeftButton);
    ASSERT_TRUE(waitForTop<VentaDetailScreen>());
    EXPECT_EQ(top<VentaDetailScreen>()->ventaId(), "v153");
}
