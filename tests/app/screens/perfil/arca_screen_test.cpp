// The electronic-invoicing set-up: dates, the saved body and the steps as tables; the page's
// steps, dialogs and messages against the scripted service.
#include "fake_timers.h"
#include "screens/perfil/arca_dialogos.h"
#include "screens/perfil/arca_partes.h"
#include "screens/perfil/arca_screen.h"
#include "screens/perfil/arca_texto.h"

#include "app/screens/admin_pages_fixture.h"
#include "compuerta_por_turnos.h"

#include "core/widgets/form_dialog.h"
#include "core/widgets/interruptor.h"
#include "providers/arca_providers.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

using test::Answer;
using OJson = nlohmann::ordered_json;

namespace arca_test {

OJson configuracionJson(bool clave, bool certificado, bool activo, const char *ambiente = "homologacion") {
    return {{"cuit", "20123456789"},
            {"razon_social", "Gym Centro SRL"},
            {"condicion_iva", "responsable_inscripto"},
            {"punto_venta", 3},
            {"concepto", 2},
            {"ambiente", ambiente},
            {"activo", activo},
            {"tiene_clave", clave},
            {"tiene_certificado", certificado},
            {"inicio_actividades", "2019-03-05"},
            {"ingresos_brutos", nullptr},
            {"domicilio", "Av. Siempre Viva 742"},
            {"certificado_vence", certificado ? OJson("2026-03-05T12:00:00") : OJson()}};
}

ArcaConfiguracionModel configuracion(bool clave, bool certificado, bool activo, const char *ambiente = "homologacion") {
    return ArcaConfiguracionModel::fromJson(Json(configuracionJson(clave, certificado, activo, ambiente)));
}

} // namespace arca_test

using namespace arca_test;

TEST(ArcaTexto, DatesBothWays) {
    const struct {
        const char *escrito;
        std::optional<QString> iso;
    } casos[] = {{"5/3/2019", "2019-03-05"}, {" 05/03/2019 ", "2019-03-05"}, {"31/12/1999", "1999-12-31"},
                 {"2019-03-05", std::nullopt}, {"5/3/19", std::nullopt},     {"5-3-2019", std::nullopt},
                 {"105/3/2019", std::nullopt}, {"5/3/2019x", std::nullopt},  {"", std::nullopt}};
    for (const auto &c : casos) EXPECT_EQ(arca_texto::aIso(QString::fromUtf8(c.escrito)), c.iso) << c.escrito;
    EXPECT_EQ(arca_texto::deIso("2019-03-05"), "05/03/2019");
}

TEST(ArcaTexto, SavedBody) {
    arca_texto::DatosFiscales d{.cuit = " 20-12345678-9 ",
                                .razonSocial = "  Gym Centro SRL ",
                                .condicionIva = "monotributista",
                                .puntoVenta = "",
                                .concepto = 3,
                                .ambiente = "produccion",
                                .domicilio = "  ",
                                .ingresosBrutos = " 901-123 ",
                                .inicioActividades = "5/3/2019"};
    EXPECT_EQ(arca_texto::cuerpoDeConfiguracion(d).dump(),
              R"({"cuit":"20123456789","razon_social":"Gym Centro SRL","condicion_iva":"monotributista",)"
              R"("punto_venta":0,"concepto":3,"ambiente":"produccion","domicilio":null,"ingresos_brutos":"901-123",)"
              R"("inicio_actividades":"2019-03-05"})");
    d.puntoVenta = " 12 ";
    d.inicioActividades = "2019-03-05";
    const OJson activado = arca_texto::cuerpoDeConfiguracion(d, true);
    EXPECT_EQ(activado["punto_venta"], 12);
    EXPECT_TRUE(activado["inicio_actividades"].is_null());
    EXPECT_EQ(std::prev(activado.end()).key(), "activo");
    EXPECT_EQ(activado["activo"], true);
    EXPECT_EQ(arca_texto::cuerpoDeConfiguracion(d, false)["activo"], false);
    d.puntoVenta = "12a";
    EXPECT_EQ(arca_texto::cuerpoDeConfiguracion(d)["punto_venta"], 0);
}

TEST(ArcaTexto, StepsTestLinesAndSubtitles) {
    using P = arca_texto::EstadoDePaso;
    const struct {
        std::optional<ArcaConfiguracionModel> c;
        std::array<P, 3> pasos;
    } casos[] = {
        {std::nullopt, {P{false, true}, P{false, false}, P{false, false}}},
        {configuracion(false, false, false), {P{true, true}, P{false, true}, P{false, false}}},
        {configuracion(true, true, false), {P{true, true}, P{true, true}, P{false, true}}},
        {configuracion(true, true, true), {P{true, true}, P{true, true}, P{true, true}}},
    };
    for (const auto &c : casos) EXPECT_EQ(arca_texto::pasos(c.c), c.pasos);

    EXPECT_EQ(arca_texto::textoDePrueba({"Conexión OK.", true, {{"6", 15}}}),
              "Conexión OK. Último número autorizado: factura 6 15.");
    EXPECT_EQ(arca_texto::textoDePrueba({"Conexión OK.", true, {{"1", 3}, {"6", 15}}}),
              "Conexión OK. Último número autorizado: factura 1 3, factura 6 15.");
    EXPECT_EQ(arca_texto::textoDePrueba({"Certificado vencido.", false, {}}), "Certificado vencido.");

    EXPECT_EQ(arca_texto::textoDeCertificado(configuracion(true, true, false)), "Certificado cargado, vence el 5/3/2026.");
    ArcaConfiguracionModel sinVencimiento = configuracion(true, true, false);
    sinVencimiento.certificadoVence.reset();
    EXPECT_EQ(arca_texto::textoDeCertificado(sinVencimiento), "Certificado cargado.");
    EXPECT_EQ(arca_texto::subtituloDeActivacion(configuracion(true, true, true)),
              "Al cobrar aparece la opción de hacer factura (de prueba).");
    EXPECT_EQ(arca_texto::subtituloDeActivacion(configuracion(true, true, true, "produccion")),
              "Al cobrar aparece la opción de hacer factura.");
    EXPECT_EQ(arca_texto::subtituloDeActivacion(configuracion(true, true, false)),
              "Activala cuando la prueba de conexión dé bien.");
    EXPECT_EQ(PedidoDialog::nombreSugerido("../../etc/pedido.csr"), "pedido.csr");
    EXPECT_EQ(PedidoDialog::nombreSugerido(".."), "pedido.csr");
}

class ArcaScreenTest : public test::AdminPagesFixture {
protected:
    ArcaScreen *abrir() {
        auto *s = open(new ArcaScreen);
        EXPECT_TRUE(test::waitUntil([&] { return !s->pagina()->cargando(); }));
        test::processEvents();
        return s;
    }
    void TearDown() override {
        quieto(arca_providers::arcaConfiguracionProvider);
        test::AdminPagesFixture::TearDown();
    }
    QString texto(const QString &campo) { return child<AppTextField>(campo)->text(); }
    QString combo(const QString &nombre) { return child<QComboBox>(nombre)->currentText(); }
    PasoArca *paso(int n) { return child<PasoArca>(QStringLiteral("paso%1").arg(n)); }
    bool configuracionLeida(size_t veces) {
        return test::waitUntil([&] { return service.requests("GET", "/arca/configuracion").size() >= veces; }) &&
               test::waitUntil([&] { return !container().read(arca_providers::arcaConfiguracionProvider).isLoading(); });
    }
};

TEST_F(ArcaScreenTest, WithoutConfigurationOnlyTheFormWithItsDefaultsThenSaving) {
    service.on("GET", "/arca/configuracion", std::vector<Answer>{Answer::json(nullptr), Answer::json(configuracionJson(false, false, false))});
    service.on("PUT", "/arca/configuracion", Answer::json(configuracionJson(false, false, false)));
    auto *s = abrir();
    EXPECT_EQ(combo("condicionIva"), "Monotributo");
    EXPECT_EQ(combo("concepto"), "Productos");
    EXPECT_TRUE(child<QAbstractButton>("homologacion")->isChecked());
    EXPECT_EQ(child<QLabel>("ayudaAmbiente")->text(),
              "Modo prueba (homologación de ARCA): las facturas no tienen validez fiscal. Ideal para probar antes.");
    EXPECT_TRUE(paso(1)->habilitado());
    EXPECT_FALSE(paso(2)->habilitado());
    EXPECT_FALSE(paso(3)->habilitado());
    EXPECT_FALSE(paso(2)->contenido()->isVisibleTo(s));
    nav->resize(1280, 1300);
    test::processEvents();
    test::grabToPng(nav.get(), "arca_sin_configurar");
    nav->resize(1280, 800);

    QTest::mouseClick(child<QAbstractButton>("produccion"), Qt::LeftButton);
    EXPECT_EQ(child<QLabel>("ayudaAmbiente")->text(), "Producción: cada factura es real y queda registrada en ARCA.");
    type("cuit", "20-1234a5678-9");
    EXPECT_EQ(texto("cuit"), "20-12345678-9") << "only digits and dashes";
    type("razonSocial", "Gym Centro SRL");
    type("inicioActividades", "5/3/2019");
    click("guardarDatos");
    ASSERT_TRUE(test::waitUntil([&] { return !service.requests("PUT", "/arca/configuracion").empty(); }));
    EXPECT_EQ(service.requests("PUT", "/arca/configuracion").front().body,
              R"({"cuit":"20123456789","razon_social":"Gym Centro SRL","condicion_iva":"monotributista","punto_venta":0,)"
              R"("concepto":1,"ambiente":"produccion","domicilio":null,"ingresos_brutos":null,"inicio_actividades":"2019-03-05"})");
    EXPECT_TRUE(waitForMessage("Datos guardados"));
    ASSERT_TRUE(configuracionLeida(2)) << "the configuration is read again";
    test::processEvents();
    EXPECT_TRUE(paso(1)->hecho());
    EXPECT_TRUE(paso(2)->habilitado());
    EXPECT_EQ(texto("razonSocial"), "Gym Centro SRL") << "typed fields are not refilled";
    EXPECT_TRUE(child<QAbstractButton>("produccion")->isChecked());
}

TEST_F(ArcaScreenTest, AStoredConfigurationFillsTheFormOnceAndMovesTheSteps) {
    service.on("GET", "/arca/configuracion", Answer::json(configuracionJson(true, true, false, "produccion")));
    auto *s = abrir();
    EXPECT_EQ(texto("cuit"), "20123456789");
    EXPECT_EQ(texto("puntoVenta"), "3");
    EXPECT_EQ(texto("inicioActividades"), "05/03/2019");
    EXPECT_EQ(texto("ingresosBrutos"), "");
    EXPECT_EQ(combo("condicionIva"), "Responsable inscripto");
    EXPECT_EQ(combo("concepto"), "Servicios");
    EXPECT_TRUE(child<QAbstractButton>("produccion")->isChecked());
    EXPECT_TRUE(paso(1)->hecho() && paso(2)->hecho() && !paso(3)->hecho());
    EXPECT_TRUE(paso(3)->habilitado());
    EXPECT_EQ(child<QLabel>("certificadoCargado")->text(), "Certificado cargado, vence el 5/3/2026.");
    auto *instrucciones = child<InstruccionesArca>("instrucciones");
    EXPECT_TRUE(instrucciones->produccion());
    EXPECT_EQ(instrucciones->pasos().size(), 6);
    EXPECT_EQ(instrucciones->pasos().at(1).left(26), "Entrá a arca.gob.ar con tu");
    EXPECT_EQ(child<QPushButton>("generarPedido")->text(), "Generar otro pedido");
    EXPECT_TRUE(child<QPushButton>("cargarCertificado")->isEnabled());
    EXPECT_EQ(child<QLabel>("subtituloActivar")->text(), "Activala cuando la prueba de conexión dé bien.");
    test::grabToPng(nav.get(), "arca_configurada");
    nav->resize(1280, 2000); // the three steps at once
    test::processEvents();
    test::grabToPng(nav.get(), "arca_configurada_completa");
    nav->resize(1280, 800);

    // A later value never overwrites what was typed.
    type("razonSocial", "Otro nombre");
    container().invalidate(arca_providers::arcaConfiguracionProvider);
    ASSERT_TRUE(configuracionLeida(2));
    test::processEvents();
    EXPECT_EQ(texto("razonSocial"), "Otro nombre");
    (void)s;
}

TEST_F(ArcaScreenTest, NewRequestAsksFirstThenOffersCopyAndSave) {
    service.on("GET", "/arca/configuracion", Answer::json(configuracionJson(true, true, true)));
    service.on("POST", "/arca/pedido-certificado",
               Answer::json({{"archivo", "../pedido gym.csr"}, {"csr", "-----BEGIN CERTIFICATE REQUEST-----\nABC\n"}}));
    abrir();
    click("generarPedido");
    ASSERT_TRUE(waitDialog<FormDialog>());
    EXPECT_EQ(dialog<FormDialog>()->windowTitle(), "¿Generar un pedido nuevo?");
    clickShown("cancelar");
    ASSERT_TRUE(waitNoDialog());
    EXPECT_TRUE(service.requests("POST", "/arca/pedido-certificado").empty()) << "\"Volver\" sends nothing";

    click("generarPedido");
    ASSERT_TRUE(waitDialog<FormDialog>());
    clickShown("generar");
    ASSERT_TRUE(waitDialog<PedidoDialog>());
    EXPECT_TRUE(configuracionLeida(2)) << "the request invalidates the configuration";
    EXPECT_EQ(shown<QPlainTextEdit>("pedido")->toPlainText(), "-----BEGIN CERTIFICATE REQUEST-----\nABC\n");
    clickShown("copiar");
    EXPECT_EQ(fakes.clipboard->value, "-----BEGIN CERTIFICATE REQUEST-----\nABC\n");
    EXPECT_TRUE(waitForMessage("Pedido copiado"));
    test::grabToPng(dialog<PedidoDialog>(), "arca_pedido");

    fakes.clipboard->value.clear();
    clickShown("guardarArchivo");
    ASSERT_TRUE(test::waitUntil([&] { return fakes.fileDialogs->saveCalls.size() == 1; }));
    EXPECT_EQ(fakes.fileDialogs->saveCalls[0].title, "Guardar pedido de certificado");
    EXPECT_EQ(fakes.fileDialogs->saveCalls[0].suggestedName, "pedido gym.csr");
    EXPECT_EQ(fakes.fileDialogs->saveCalls[0].bytes, QByteArray("-----BEGIN CERTIFICATE REQUEST-----\nABC\n"));
    EXPECT_TRUE(fakes.clipboard->value.isEmpty());

    fakes.fileDialogs->failSave = true;
    clickShown("guardarArchivo");
    EXPECT_TRUE(waitForMessage("No se pudo guardar el archivo: el pedido quedó copiado para que lo pegues."));
    EXPECT_EQ(fakes.clipboard->value, "-----BEGIN CERTIFICATE REQUEST-----\nABC\n");
    clickShown("listo");
    EXPECT_TRUE(waitNoDialog());
}

TEST_F(ArcaScreenTest, CertificateUploadTestAndSwitch) {
    test::CompuertaPorTurnos compuerta;
    service.on("GET", "/arca/configuracion", std::vector<Answer>{Answer::json(configuracionJson(true, false, false)),
                                                                Answer::json(configuracionJson(true, true, false))});
    service.on("POST", "/arca/certificado", Answer::json(configuracionJson(true, true, false)));
    service.on("POST", "/arca/probar", std::vector<Answer>{Answer::json({{"message", "Conexión OK."}, {"ultimos", {{"6", 15}}}}),
                                                          Answer::json(422, {{"message", "Certificado vencido."}})});
    service.on("PUT", "/arca/configuracion", [compuerta](const test::RecordedRequest &) {
        compuerta.esperar(1);
        return Answer::json(configuracionJson(true, true, true));
    });
    abrir();
    EXPECT_EQ(child<QPushButton>("generarPedido")->text(), "Generar otro pedido");

    // A blank text is not sent; a chosen file fills the field.
    click("cargarCertificado");
    ASSERT_TRUE(waitDialog<CertificadoDialog>());
    shown<QPlainTextEdit>("certificado")->setPlainText("  \n ");
    clickShown("cargar");
    ASSERT_TRUE(waitNoDialog());
    click("cargarCertificado");
    ASSERT_TRUE(waitDialog<CertificadoDialog>());
    fakes.fileDialogs->nextOpen = {platform::PickedFile{"cert.crt", QByteArray("-----BEGIN CERTIFICATE-----\n\xff\n")}};
    clickShown("elegirArchivo");
    ASSERT_TRUE(test::waitUntil([&] {
        auto *c = shown<QPlainTextEdit>("certificado");
        return c && !c->toPlainText().isEmpty();
    }));
    EXPECT_EQ(shown<QPlainTextEdit>("certificado")->toPlainText(), QStringLiteral("-----BEGIN CERTIFICATE-----\n\uFFFD\n"));
    test::grabToPng(dialog<CertificadoDialog>(), "arca_certificado");
    clickShown("cargar");
    ASSERT_TRUE(test::waitUntil([&] { return !service.requests("POST", "/arca/certificado").empty(); }));
    EXPECT_EQ(service.requests("POST", "/arca/certificado").size(), 1u);
    EXPECT_EQ(service.requests("POST", "/arca/certificado").front().json()["certificado"],
              "-----BEGIN CERTIFICATE-----\n\xef\xbf\xbd\n");
    EXPECT_TRUE(waitForMessage("Certificado cargado"));
    ASSERT_TRUE(configuracionLeida(2));
    ASSERT_TRUE(waitShown("probar")) << "step 3 opens once the certificate is stored";

    // The connection test: its text in green, or ARCA's refusal in red.
    for (const char *esperado : {"Conexión OK. Último número autorizado: factura 6 15.", "Certificado vencido."}) {
        click("probar");
        ASSERT_TRUE(test::waitUntil([&] { return shown<QLabel>("resultadoPrueba") && shown<QLabel>("resultadoPrueba")->text() == esperado; }));
        EXPECT_TRUE(shown<QLabel>("resultadoPrueba")->styleSheet().contains(QString(esperado).startsWith("Con") ? "#1E9E6F" : "#E0505F"));
    }

    // The switch sends the whole form with "activo"; every action waits while it runs.
    QTest::mouseClick(child<Interruptor>("activar"), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return !service.requests("PUT", "/arca/configuracion").empty(); }));
    test::processEvents();
    for (const char *boton : {"guardarDatos", "generarPedido", "cargarCertificado", "probar", "activar"})
        EXPECT_FALSE(child<QAbstractButton>(boton)->isEnabled()) << boton;
    compuerta.abrir();
    EXPECT_TRUE(waitForMessage("Factura electrónica activada"));
    const OJson cuerpo = service.requests("PUT", "/arca/configuracion").front().json();
    EXPECT_EQ(cuerpo["activo"], true);
    EXPECT_EQ(cuerpo["cuit"], "20123456789");
}

TEST_F(ArcaScreenTest, FailuresShowTheServiceMessageWithoutPrefix) {
    service.on("GET", "/arca/configuracion", Answer::json(configuracionJson(false, false, false)));
    service.on("PUT", "/arca/configuracion",
               Answer::json(422, {{"message", "El CUIT no es válido."}, {"errors", {{"cuit", {"El CUIT no es válido."}}}}}));
    service.on("POST", "/arca/pedido-certificado", Answer::dropped());
    abrir();
    click("guardarDatos");
    EXPECT_TRUE(waitForMessage("El CUIT no es válido."));
    click("generarPedido");
    EXPECT_TRUE(waitForMessage("Ocurrió un error. Intentá de nuevo."));
    EXPECT_EQ(dialog<PedidoDialog>(), nullptr);
    // Refused, nothing to read again; a connection cut once the request left may follow a
    // request the service carried out, so it may be read once more.
    EXPECT_LE(service.requests("GET", "/arca/configuracion").size(), 2u);

    service.on("GET", "/arca/configuracion", Answer::json(500, {{"message", "x"}}));
    container().invalidate(arca_providers::arcaConfiguracionProvider);
    nav->replaceAll(new QWidget);
    test::FakeTimers timers;
    test::FakeTimersScope scope(timers);
    auto *s = open(new ArcaScreen);
    ASSERT_TRUE(test::waitUntil([&] { return !s->pagina()->cargando(); }));
    EXPECT_EQ(s->pagina()->mensaje(), "No pudimos cargar la configuración.");
}
