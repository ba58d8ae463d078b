// The stand-in's member spreadsheet: RFC 4180 fields both ways, the fields checked as a member's
// are, and formula cells written so a spreadsheet never runs them.
#include "standin_process.h"

#include <httplib.h>

#include <gtest/gtest.h>

namespace standin_planilla_socios_test {

using nlohmann::json;

// Talks to the service with its own HTTP client, because the import is a multipart form and the
// export is CSV text, while StandinProcess::call sends and parses JSON. For that it needs a token
// of its own, taken in SetUp.
class StandinPlanillaSocios : public ::testing::Test {
protected:
    void SetUp() override {
        standin.start();
        token = standin.signIn(standin.adminEmail(), standin.adminPassword());
    }
    // Uploads the CSV and returns the report. With simular the rows are checked and counted but
    // not stored. When no answer comes it returns a null value, so the caller's at() throws.
    json importar(const std::string &csv, bool simular) {
        httplib::Client client("127.0.0.1", standin.port());
        // Each part is name, content, file name and type; the empty file name makes simular an
        // ordinary form field.
        const httplib::MultipartFormDataItems partes{{"archivo", csv, "socios.csv", "text/csv"},
                                                     {"simular", simular ? "1" : "0", "", ""}};
        const auto r = client.Post("/gimnasio/socios/importar", {{"Authorization", "Bearer " + token}}, partes);
        EXPECT_TRUE(r);
        if (!r) return json();
        EXPECT_EQ(r->status, 200) << r->body;
        return json::parse(r->body);
    }
    std::string exportar() {
        httplib::Client client("127.0.0.1", standin.port());
        const auto r = client.Get("/gimnasio/socios/exportar", {{"Authorization", "Bearer " + token}});
        EXPECT_TRUE(r && r->status == 200);
        return r ? r->body : std::string();
    }
    test::StandinProcess standin;
    std::string token;
};

TEST_F(StandinPlanillaSocios, QuotedFieldsStayWholeAndBadFieldsAreRefused) {
    // Rows count from the header as 1, and a quoted line break does not start a new one: the
    // formula is row 2, Juan is 3 although his row spans two lines, the bad DNI is 4 and the bad
    // email 5.
    const std::string csv =
        "\xEF\xBB\xBFnombre;dni;telefono;email;direccion;fecha_nacimiento;servicio;vence;observaciones\r\n"
        "\"=HYPERLINK(\"\"http://x.example/a\"\";\"\"click\"\")\";41000001;;;;;;;\r\n"
        "Juan \"Pipo\" Gómez;41000002;;juan@ejemplo.com;;;musculación  LIBRE;30/11/2099;\"dos\r\nlíneas; con punto y coma\"\r\n"
        "Carla;not-a-dni;;;;;;;\r\n"
        "Carla Mal;41000004;;carla@@mal;;;;;\r\n"
        "Dora;41.000.005;;;;;Musculación libre;30/11/2099;\r\n";
    // Five rows less the two refused leave 3; a bad row does not stop the ones after it.
    const json seco = importar(csv, true);
    EXPECT_EQ(seco.at("nuevos"), 3);
    EXPECT_EQ(seco.at("cantidad_errores"), 2);
    ASSERT_EQ(seco.at("errores").size(), 2u);
    EXPECT_EQ(seco.at("errores")[0].at("fila"), 4);
    EXPECT_NE(seco.at("errores")[0].at("motivo").get<std::string>().find("DNI"), std::string::npos);
    EXPECT_EQ(seco.at("errores")[1].at("fila"), 5);
    EXPECT_NE(seco.at("errores")[1].at("motivo").get<std::string>().find("email"), std::string::npos);

    // Again 3 new ones, so the dry run before it stored nothing.
    EXPECT_EQ(importar(csv, false).at("nuevos"), 3);

    // Read back: the formula cell is guarded, the other cells come back as they went in.
    const std::string salida = exportar();
    // An apostrophe goes before the equals sign, and the cell is quoted with its inner quotes
    // doubled because it holds quotes and semicolons.
    EXPECT_NE(salida.find("\"'=HYPERLINK(\"\"http://x.example/a\"\";\"\"click\"\")\";41000001"), std::string::npos)
        << salida;
    EXPECT_NE(salida.find("\"Juan \"\"Pipo\"\" Gómez\";41000002"), std::string::npos);
    EXPECT_NE(salida.find(";\"dos\r\nlíneas; con punto y coma\"\r\n"), std::string::npos);
    // The DNI typed as 41.000.005 is stored without its dots.
    EXPECT_NE(salida.find("Dora;41000005;"), std::string::npos);
    EXPECT_EQ(salida.find("\n=HYPERLINK"), std::string::npos);
}

TEST_F(StandinPlanillaSocios, AFileSavedAsWindows1252IsReadAsSuch) {
    // The bytes F1 and F3 are ñ and ó in Windows-1252 and do not form valid UTF-8 here. The
    // literal is split after \xF1 because a hex escape takes in the hex digits that follow it, and
    // the next letter, a, is one.
    const std::string csv = "nombre;dni;servicio;vence\r\nI\xF1" "aki;41000010;Musculaci\xF3" "n libre;30/11/2099\r\n";
    const json informe = importar(csv, false);
    EXPECT_EQ(informe.at("nuevos"), 1);
    EXPECT_EQ(informe.at("con_servicio"), 1) << "the plan's name read as Windows-1252 is found";
    EXPECT_NE(exportar().find("Iñaki;41000010;"), std::string::npos);
}

// A row's plan is the existing plan of that name: letters in any case and blanks around or
// between the words do not matter, an accent does (another letter, another name).
TEST_F(StandinPlanillaSocios, ARowsPlanIsTheExistingPlanOfThatName) {
    const std::string csv = "nombre;dni;servicio;vence\r\n"
                            "Eva;41000020;Musculación libre;30/11/2099\r\n"
                            "Fede;41000021;  MUSCULACIÓN   Libre ;30/11/2099\r\n"
                            "Gabi;41000022;Musculacion libre;30/11/2099\r\n"
                            "Hugo;41000023;Yoga;30/11/2099\r\n";
    const json seco = importar(csv, true);
    // An unknown plan gives a warning and not an error: all 4 members are new, but just Eva and
    // Fede get the plan.
    EXPECT_EQ(seco.at("nuevos"), 4);
    EXPECT_EQ(seco.at("con_servicio"), 2) << seco.dump();
    EXPECT_EQ(seco.at("cantidad_avisos"), 2);
    ASSERT_EQ(seco.at("avisos").size(), 2u);
    EXPECT_EQ(seco.at("avisos")[0].at("fila"), 4);
    EXPECT_EQ(seco.at("avisos")[0].at("motivo"), "No hay un servicio llamado Musculacion libre: se carga sin servicio.");
    EXPECT_EQ(seco.at("avisos")[1].at("fila"), 5);

    EXPECT_EQ(importar(csv, false).at("con_servicio"), 2);
    const std::string salida = exportar();
    EXPECT_NE(salida.find("Eva;41000020;;;;;Musculación libre;30/11/2099;\r\n"), std::string::npos) << salida;
    EXPECT_NE(salida.find("Fede;41000021;;;;;Musculación libre;30/11/2099;\r\n"), std::string::npos)
        << "the plan keeps its own name";
    // Without a plan the row's end date is dropped too: the cell that came in as 30/11/2099 goes
    // out empty.
    EXPECT_NE(salida.find("Gabi;41000022;;;;;;;\r\n"), std::string::npos);
}

} // namespace standin_planilla_socios_test
