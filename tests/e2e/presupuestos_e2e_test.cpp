// End to end against the stand-in service: a quote for a customer with two lines and a
// discount is made in the "Presupuestos" section, shared as PDF, its link copied, converted to a
// sale, and the sale shows in "Ventas".
#include "app_en_standin.h"

#include "app/screens/pages_fixture.h"
#include "pdf_reader.h"

#include "core/widgets/form_dialog.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/pagina_con_estados.h"
#include "models/articulo_model.h"
#include "models/cliente_model.h"
#include "screens/presupuestos/presupuesto_detail_screen.h"
#include "screens/presupuestos/presupuesto_form_screen.h"
#include "screens/presupuestos/presupuestos_list_screen.h"
#include "screens/ventas/venta_detail_screen.h"
#include "screens/ventas/ventas_contenidos.h"
#include "screens/ventas/ventas_list_screen.h"

namespace e2e {

class PresupuestosEndToEnd : public AppEnStandin<test::PagesFixture> {};

TEST_F(PresupuestosEndToEnd, AQuoteIsSharedLinkedAndSoldAndTheSaleShowsInVentas) {
    iniciarSesion();
    abrirSeccion(QStringLiteral("Presupuestos"));
    ASSERT_TRUE(waitForTop<PresupuestosListScreen>());
    click(QStringLiteral("nuevoPresupuesto"));
    ASSERT_TRUE(waitForTop<PresupuestoFormScreen>());
    auto *form = top<PresupuestoFormScreen>();

    const Json clientes = standin.get("/clientes");
    form->cambiarCliente(ClienteModel::fromJson(clientes.at("data").at(0)));
    std::vector<ArticuloModel> articulos;
    // Held in a named variable because at("data") returns a reference into it; looping straight
    // over the temporary would read freed JSON.
    const Json catalogo = standin.get("/articulos");
    // Stock above 5 leaves room for the two units of each article that the sale takes later; an
    // article without the field counts as 0 and is skipped.
    for (const Json &a : catalogo.at("data"))
        if (articulos.size() < 2 && a.value("stock_actual", int64_t(0)) > 5) articulos.push_back(ArticuloModel::fromJson(a));
    ASSERT_EQ(articulos.size(), 2u);
    for (const ArticuloModel &a : articulos) {
        form->agregarArticulo(a);
        ASSERT_TRUE(waitDialog<FormDialog>());
        typeShown(QStringLiteral("cantidad"), QStringLiteral("2"));
        clickShown(QStringLiteral("confirmar"));
        // The dialog has to be gone before the next article is added, or the second pass could
        // type into the first one's dialog.
        ASSERT_TRUE(waitNoDialog());
    }
    type(QStringLiteral("descuento"), QStringLiteral("10"));
    // Taken after the discount is typed, so it includes the 10 %, and before saving, because the
    // form gives way to the detail page.
    const qint64 total = form->total();
    click(QStringLiteral("guardar"));
    ASSERT_TRUE(test::waitUntil([&] { return top<PresupuestoDetailScreen>() != nullptr; }, 15s));
    // The page can be on top before its quote has loaded, so its button is waited for separately.
    ASSERT_TRUE(test::waitUntil([&] { return shown(QStringLiteral("convertir")) != nullptr; }, 15s));

    click(QStringLiteral("compartirPdf"));
    ASSERT_TRUE(test::waitUntil([&] { return !fakes.printing->shared.empty(); }, 15s));
    const QString pdf = test::pdfText(fakes.printing->shared.at(0).pdf).join(u'\f');
    EXPECT_TRUE(pdf.contains(articulos[0].descripcion)) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(articulos[1].descripcion));
    EXPECT_TRUE(pdf.contains("Descuento"));

    click(QStringLiteral("copiarEnlace"));
    EXPECT_TRUE(waitForMessage(QStringLiteral("Enlace copiado. Pegalo en un mail o mensaje.")));
    EXPECT_TRUE(fakes.clipboard->value.startsWith("https://"));
    test::grabToPng(app.get(), "e2e_presupuesto_detalle");

    click(QStringLiteral("convertir"));
    ASSERT_TRUE(waitDialog<FormDialog>());
    clickShown(QStringLiteral("confirmar"));
    ASSERT_TRUE(test::waitUntil([&] { return top<VentaDetailScreen>() != nullptr; }, 15s));
    // Copied out now because the page is popped further down.
    const QString ventaId = top<VentaDetailScreen>()->ventaId();
    const Json venta = standin.get("/ventas/" + ventaId.toStdString());
    EXPECT_EQ(venta.at("total").get<int64_t>(), total);

    pages()->pop();
    abrirSeccion(QStringLiteral("Ventas"));
    ASSERT_TRUE(waitForTop<VentasListScreen>());
    auto *lista = top<VentasListScreen>()->operaciones()->lista();
    // The space at the end closes the number: "Venta #1 " doesn't match the title of sale 12.
    const QString titulo = QStringLiteral("Venta #") + QString::number(venta.at("numero").get<int64_t>()) + u' ';
    EXPECT_TRUE(test::waitUntil(
        [&] {
            // The rows are fetched again on each poll, as the list may still be loading when the
            // page appears.
            for (QWidget *w : lista->filas())
                if (auto *tile = w->findChild<ListTile *>(); tile && tile->title().startsWith(titulo)) return true;
            return false;
        },
        15s));
}

} // namespace e2e
