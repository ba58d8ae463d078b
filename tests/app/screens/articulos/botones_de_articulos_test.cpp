// The article list's menu pressed again while the import or the bulk price change it started runs.
#include "app/screens/articulos/articulos_pages_fixture.h"
#include "app/screens/dos_pulsaciones.h"

#include "core/platform/services.h"
#include "screens/articulos/actualizar_precios_masivo_dialog.h"
#include "screens/articulos/articulos_list_screen.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include <functional>

using test::Answer;
using test::OJson;

namespace botones_de_articulos_test {

// Builds a table of requests that start from the list's menu, each with its route, its prepared
// answer and the action that sends it, and hands the table to the inherited two-press check. The
// import and the price change each appear with a success and with a 422, so a refused request is
// held to the same rule as an accepted one.
class BotonesDeArticulosTest : public test::ConDosPulsaciones<test::ArticulosPagesFixture> {
protected:
    void SetUp() override {
        ConDosPulsaciones::SetUp();
        // An empty vector gives a page with no rows and a total of 0, enough for the list to load.
        service.on("GET", "/articulos", Answer::json(test::paginaJson({})));
    }
    // Chooses the entry `valor` in the menu of the list on top.
    void elegir(const char *valor) {
        auto *lista = top<ArticulosListScreen>();
        ASSERT_NE(lista, nullptr);
        // Entries are matched by their data, not by their visible text, so rewording a label does
        // not break the tests.
        for (QAction *a : lista->menu()->actions())
            if (a->data().toString() == QLatin1String(valor)) a->trigger();
    }
    // Chooses "Importar desde CSV", with a file to send.
    void importar() {
        // Queued before the entry is triggered, because the file choice must already be waiting
        // when the import asks for it. Each call queues one file of its own.
        fakes.fileDialogs->nextOpen.push_back(platform::PickedFile{"precios.csv", QByteArray("codigo_barras\r\n111\r\n")});
        elegir("importar");
    }
    // Raises every sale price by 10 %.
    void preciosMasivos() {
        elegir("precios");
        ASSERT_TRUE(waitDialog<ActualizarPreciosMasivoDialog>());
        typeShown(QStringLiteral("valor"), QStringLiteral("10"));
        clickShown(QStringLiteral("aplicar"));
    }

    // The actions capture this, so the returned cases must not outlive the fixture.
    std::vector<test::Pulsacion> pulsaciones() {
        const auto lista = [] { return new ArticulosListScreen; };
        return {
            {"article import", lista, "POST", "/articulos/importar",
             Answer::json({{"actualizados", 1}, {"no_encontrados", OJson::array()}}), [this] { importar(); }, "menu", {}},
            {"article import refused", lista, "POST", "/articulos/importar",
             Answer::json(422, {{"message", "Elegí un archivo CSV."}}), [this] { importar(); }, "menu", {}},
            {"bulk price change", lista, "POST", "/articulos/actualizar-precios-masivo", Answer::json({{"actualizados", 3}}),
             [this] { preciosMasivos(); }, "menu", {}},
            {"bulk price change refused", lista, "POST", "/articulos/actualizar-precios-masivo",
             Answer::json(422, {{"message", "No se puede."}}), [this] { preciosMasivos(); }, "menu", {}},
        };
    }
};

} // namespace botones_de_articulos_test

using namespace botones_de_articulos_test;

TEST_F(BotonesDeArticulosTest, TwoPressesWhileTheAnswerIsHeldSendOneRequest) {
    dosPulsacionesDeCada(pulsaciones());
}
