// The fiscal printer models and the driver that tells the user to print outside the application.
#include "core/fiscal_printer/fiscal_printer_registry.h"

#include "run_sync.h"

#include <gtest/gtest.h>

namespace {

// Runs the print for one model key to its end and returns the text of the exception it is expected
// to throw. A print that ends normally records a failure and gives an empty text, so the caller's
// comparison fails too. An exception of another type is not caught here and leaves the helper.
QString mensajeDeImpresion(const QString &clave) {
    auto driver = fiscal_printer_registry::driverParaMarca(clave);
    try {
        test::runSync(driver->imprimirTicket(FiscalPrinterConfig{}));
    } catch (const FiscalPrinterNoImplementadoException &e) {
        return QString::fromStdString(e.what());
    }
    ADD_FAILURE() << "the print did not fail";
    return QString();
}

} // namespace

TEST(FiscalPrinterRegistry, ModelsInTheTablesOrder) {
    const char *const claves[] = {
        "crams_gx_9000",      "epson_tm_t900fa",    "hasar_p_has_5100_far", "hasar_smh_pt_1000f",
        "hasar_smh_pt_250f",  "moretti_genesis",    "sam4s_ellix_40f",      "hasar_p_has_6100_far",
        "kretz_lega_100_tea", "kretz_num_100_tea",  "moretti_cr_kinder",    "sam4s_nr_330f",
        "hasar",              "epson",              "custom",               "otra",
    };
    const auto &modelos = fiscal_printer_registry::modelosImpresoraFiscal();
    // Fatal on purpose: the loop below indexes claves by the table's size, so a longer table would
    // read past the end of the array.
    ASSERT_EQ(modelos.size(), std::size(claves));
    for (size_t i = 0; i < modelos.size(); ++i) EXPECT_EQ(modelos[i].clave, claves[i]) << i;
    EXPECT_EQ(modelos[5].etiqueta, "Moretti Génesis (impresora)");
    EXPECT_EQ(modelos[7].etiqueta, "Hasar P-HAS-6100-FAR (caja registradora)");
    EXPECT_EQ(modelos.back().etiqueta, "Otra marca o modelo");
}

TEST(FiscalPrinterRegistry, EveryPrintFailsNamingTheModel) {
    // The ending shared by the expected messages. It begins with the full stop that closes the
    // model's label, so each expectation is the fixed opening, the label and this text, with
    // nothing between them.
    const QString final =
        QStringLiteral(". La venta se registró igual, pero el ticket fiscal hay que emitirlo por fuera de la app por ahora.");
    EXPECT_EQ(mensajeDeImpresion("hasar_smh_pt_250f"),
              QStringLiteral("Todavía no hay soporte para imprimir en Hasar SMH/PT-250F (impresora)") + final);
    EXPECT_EQ(mensajeDeImpresion("custom"), QStringLiteral("Todavía no hay soporte para imprimir en Custom") + final);
    EXPECT_EQ(mensajeDeImpresion("olivetti_viejo"),
              QStringLiteral("Todavía no hay soporte para imprimir en olivetti_viejo") + final)
        << "a key the table does not have is its own label";
}
