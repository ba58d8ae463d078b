// The profile page: what each user sees, the saves with their bodies and messages, the logo,
// the Mercado Pago connection and the error-message rule.
#include "screens/perfil/arca_screen.h"
#include "screens/perfil/perfil_screen.h"

#include "app/screens/admin_pages_fixture.h"
#include "compuerta_por_turnos.h"

#include "core/network/api_error.h"
#include "core/widgets/primary_button.h"
#include "providers/arca_providers.h"

#include <QComboBox>
#include <QPushButton>

using test::Answer;
using OJson = nlohmann::ordered_json;

namespace perfil_test {

OJson usuarioJson(const char *nombre, OJson comercio = "Gym Centro") {
    OJson u = test::userJson("u1", nombre);
    u["tenant"]["nombre_comercio"] = comercio;
    return u;
}

UserModel administrador() {
    UserModel u = test::user(QStringLiteral("Ana Admin"), {"admin_comercio"}, {"Administrador"});
    u.nombreComercio = QStringLiteral("Gym Centro");
    u.impresoraFiscalMarca = QStringLiteral("epson_tm_t900fa");
    u.impresoraFiscalPuerto = QStringLiteral("/dev/ttyUSB0");
    return u;
}

} // namespace perfil_test

using namespace perfil_test;

class PerfilScreenTest : public test::AdminPagesFixture {
protected:
    std::optional<UserModel> usuario = administrador();

    std::vector<state::Override> overrides() override { return {test::signedInAs(usuario)}; }
    void SetUp() override {
        test::AdminPagesFixture::SetUp();
        service.on("GET", "/tenant/mercadopago/status", Answer::json({{"connected", true}}));
        service.on("GET", "/me", Answer::json(usuarioJson("Ana Admin")));
    }

    PerfilScreen *abrir() {
        auto *s = open(new PerfilScreen);
        test::processEvents();
        return s;
    }
    bool mpLeido(PerfilScreen *s) {
        return test::waitUntil([&] { return s->mercadoPago() != PerfilScreen::MercadoPago::sinLeer; });
    }
    QString texto(const QString &campo) { return child<AppTextField>(campo)->text(); }
    static bool visible(QWidget *page, const char *nombre) {
        auto *w = page->findChild<QWidget *>(nombre);
        return w && w->isVisibleTo(page);
    }
    // Waits until the save reloaded the user and its button is free again.
    bool recargado(const char *boton) {
        return test::waitUntil([&] {
            auto *b = button(boton);
            return !service.requests("GET", "/me").empty() && b && b->isEnabled();
        });
    }
    // Presses a button and waits for one request of that method and path.
    test::RecordedRequest enviar(const char *boton, const char *metodo, const char *ruta) {
        service.clearRequests();
        click(boton);
        EXPECT_TRUE(test::waitUntil([&] { return !service.requests(metodo, ruta).empty(); })) << ruta;
        const auto r = service.requests(metodo, ruta);
        return r.empty() ? test::RecordedRequest{} : r.front();
    }
};

TEST_F(PerfilScreenTest, AnAdministratorSeesEveryCardFilledFromTheUser) {
    auto *s = abrir();
    ASSERT_TRUE(mpLeido(s));
    for (const char *tarjeta : {"tarjetaPerfil", "tarjetaComercio", "tarjetaMercadoPago", "tarjetaArca", "tarjetaImpresora"})
        EXPECT_TRUE(visible(s, tarjeta)) << tarjeta;
    EXPECT_EQ(texto("nombreUsuario"), "Ana Admin");
    EXPECT_EQ(child<QLabel>("email")->text(), "ana@example.com");
    EXPECT_EQ(texto("nombreComercio"), "Gym Centro");
    EXPECT_EQ(texto("puerto"), "/dev/ttyUSB0");
    EXPECT_EQ(texto("baudRate"), "9600") << "no stored speed";
    auto *equipo = child<QComboBox>("equipo");
    EXPECT_EQ(equipo->currentText(), "Epson TM-T900FA (impresora)");
    EXPECT_EQ(equipo->itemText(0), "Sin configurar");
    EXPECT_EQ(s->mercadoPago(), PerfilScreen::MercadoPago::conectado);
    test::processEvents();
    EXPECT_TRUE(visible(s, "mercadoPagoConectado"));
    EXPECT_EQ(service.requests("GET", "/tenant/mercadopago/status").size(), 1u);
    test::grabToPng(nav.get(), "perfil");
    nav->resize(1280, 1900); // every card at once
    test::processEvents();
    test::grabToPng(nav.get(), "perfil_completo");
    nav->resize(1280, 800);

    // Back in the foreground the connection is read again.
    fakes.lifecycle->set(platform::AppLifecycleState::paused);
    fakes.lifecycle->set(platform::AppLifecycleState::resumed);
    EXPECT_TRUE(test::waitUntil([&] { return service.requests("GET", "/tenant/mercadopago/status").size() == 2; }));

    service.on("GET", "/arca/configuracion", Answer::json(nullptr));
    click("configurarArca");
    EXPECT_TRUE(waitForTop<ArcaScreen>());
    quieto(arca_providers::arcaConfiguracionProvider);
}

TEST_F(PerfilScreenTest, AnyOtherUserSeesOnlyTheOwnCardAndNoConnectionIsRead) {
    usuario = test::user(QStringLiteral("Caro"));
    resetContainer();
    settled();
    auto *s = abrir();
    EXPECT_TRUE(visible(s, "tarjetaPerfil"));
    for (const char *tarjeta : {"tarjetaComercio", "tarjetaMercadoPago", "tarjetaArca", "tarjetaImpresora"})
        EXPECT_FALSE(visible(s, tarjeta)) << tarjeta;
    fakes.lifecycle->set(platform::AppLifecycleState::paused);
    fakes.lifecycle->set(platform::AppLifecycleState::resumed);
    test::processEvents();
    EXPECT_TRUE(service.requests("GET", "/tenant/mercadopago/status").empty());
    EXPECT_EQ(s->mercadoPago(), PerfilScreen::MercadoPago::sinLeer);
}

TEST_F(PerfilScreenTest, SavesSendTheirBodiesThenReloadTheUser) {
    service.on("PUT", "/me", Answer::json(usuarioJson("Ana María")));
    service.on("PUT", "/tenant", Answer::json({{"ok", true}}));
    auto *s = abrir();
    ASSERT_TRUE(mpLeido(s));

    type("nombreUsuario", "  Ana Mar\u00eda ");
    EXPECT_EQ(enviar("guardarNombre", "PUT", "/me").body, R"({"name":"Ana María"})");
    EXPECT_TRUE(waitForMessage("Perfil actualizado"));
    EXPECT_TRUE(test::waitUntil([&] { return button("guardarNombre") && button("guardarNombre")->isEnabled(); }));

    type("nombreComercio", " Gym Norte ");
    EXPECT_EQ(enviar("guardarComercio", "PUT", "/tenant").body, R"({"nombre_comercio":"Gym Norte"})");
    EXPECT_TRUE(test::waitUntil([&] { return !service.requests("GET", "/me").empty(); })) << "the user is read again";
    EXPECT_TRUE(waitForMessage("Comercio actualizado"));
    EXPECT_EQ(texto("nombreComercio"), " Gym Norte ") << "what was typed stays";

    const struct {
        const char *comercio, *puerto, *baud;
        int equipo;
        const char *body;
    } casos[] = {
        {"Gym Norte", " COM3 ", " 19200 ", 2,
         R"({"nombre_comercio":"Gym Norte","impresora_fiscal_marca":"epson_tm_t900fa","impresora_fiscal_puerto":"COM3","impresora_fiscal_baud_rate":19200})"},
        {"Gym Norte", "  ", "rápido", 0,
         R"({"nombre_comercio":"Gym Norte","impresora_fiscal_marca":null,"impresora_fiscal_puerto":null,"impresora_fiscal_baud_rate":null})"},
        // A blank business name sends the stored one, not an empty name.
        {"   ", "", "", 1,
         R"({"nombre_comercio":"Gym Centro","impresora_fiscal_marca":"crams_gx_9000","impresora_fiscal_puerto":null,"impresora_fiscal_baud_rate":null})"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.body);
        child<AppTextField>("nombreComercio")->setText(QString::fromUtf8(c.comercio));
        child<AppTextField>("puerto")->setText(QString::fromUtf8(c.puerto));
        child<AppTextField>("baudRate")->setText(QString::fromUtf8(c.baud));
        child<QComboBox>("equipo")->setCurrentIndex(c.equipo);
        EXPECT_EQ(enviar("guardarImpresora", "PUT", "/tenant").body, c.body);
        EXPECT_TRUE(recargado("guardarImpresora"));
        EXPECT_TRUE(waitForMessage("Configuración guardada"));
    }

    // Blank names do nothing.
    service.clearRequests();
    child<AppTextField>("nombreUsuario")->setText("   ");
    child<AppTextField>("nombreComercio")->setText("");
    QTest::mouseClick(child<QAbstractButton>("guardarNombre"), Qt::LeftButton);
    QTest::mouseClick(child<QAbstractButton>("guardarComercio"), Qt::LeftButton);
    test::processEvents();
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(PerfilScreenTest, FailuresUseTheFieldMessageThenTheGeneralOne) {
    auto *s = abrir();
    ASSERT_TRUE(mpLeido(s));
    const OJson conCampo = {{"message", "Datos inválidos."}, {"errors", {{"name", {"El nombre es muy largo.", "otro"}}}}};
    const OJson sinCampo = {{"message", "Datos inválidos."}, {"errors", {{"email", {"Otro campo."}}}}};
    const struct {
        const char *boton, *metodo, *ruta;
        Answer answer;
        QString mensaje;
    } casos[] = {
        {"guardarNombre", "PUT", "/me", Answer::json(422, conCampo), "No se pudo actualizar: El nombre es muy largo."},
        {"guardarNombre", "PUT", "/me", Answer::json(422, sinCampo), "No se pudo actualizar: Datos inválidos."},
        {"guardarComercio", "PUT", "/tenant",
         Answer::json(422, {{"message", "x"}, {"errors", {{"nombre_comercio", {"Ya existe."}}}}}),
         "No se pudo actualizar: Ya existe."},
        {"guardarImpresora", "PUT", "/tenant",
         Answer::json(422, {{"message", "x"}, {"errors", {{"impresora_fiscal_marca", {"Modelo desconocido."}}}}}),
         "No se pudo guardar: Modelo desconocido."},
        {"desconectar", "POST", "/tenant/mercadopago/disconnect", Answer::json(500, {{"message", "Falló MP."}}),
         "No se pudo desconectar: Falló MP."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensaje.toStdString());
        service.on(c.metodo, c.ruta, c.answer);
        enviar(c.boton, c.metodo, c.ruta);
        EXPECT_TRUE(waitForMessage(c.mensaje));
        EXPECT_TRUE(test::waitUntil([&] { return button(c.boton) && button(c.boton)->isEnabled(); }))
            << "the busy mark is cleared";
    }
    EXPECT_EQ(texto("nombreUsuario"), "Ana Admin") << "the fields stay as typed";
    EXPECT_TRUE(service.requests("GET", "/me").empty());

    // Any other failure gives its own text.
    EXPECT_EQ(PerfilScreen::mensajeError(std::make_exception_ptr(std::runtime_error("roto")), "name"), "roto");
}

TEST_F(PerfilScreenTest, TheLogoUploadsItsBaseNameOnceAtATime) {
    test::CompuertaPorTurnos compuerta;
    service.on("POST", "/tenant/logo", [compuerta](const test::RecordedRequest &) {
        compuerta.esperar(1);
        return Answer::json({{"logo_url", "https://cdn.example/logo.png"}});
    });
    auto *s = abrir();
    ASSERT_TRUE(mpLeido(s));
    auto *logo = child<QWidget>("logo");
    const auto tocar = [&] { QTest::mouseClick(logo, Qt::LeftButton); };

    // Cancelled, empty and too large files change nothing.
    fakes.fileDialogs->nextOpen = {std::nullopt, platform::PickedFile{"vacio.png", {}},
                                   platform::PickedFile{"enorme.png", QByteArray(5 * 1024 * 1024 + 1, 'x')}};
    for (int i = 0; i < 3; ++i) {
        tocar();
        test::processEvents();
    }
    EXPECT_TRUE(waitForMessage("No se pudo actualizar el logo: el archivo supera los 5 MB."));
    EXPECT_TRUE(service.requests("POST", "/tenant/logo").empty());

    fakes.fileDialogs->nextOpen = {platform::PickedFile{"../../logo nuevo.png", QByteArray("PNG")}};
    tocar();
    ASSERT_TRUE(test::waitUntil([&] { return !service.requests("POST", "/tenant/logo").empty(); }));
    EXPECT_TRUE(test::waitUntil([&] { return shown("subiendoLogo") != nullptr; })) << "the badge turns while it uploads";
    tocar(); // ignored while uploading
    test::processEvents();
    EXPECT_EQ(fakes.fileDialogs->openCalls.size(), 4u);
    compuerta.abrir();
    EXPECT_TRUE(waitForMessage("Logo actualizado"));
    const auto subida = service.requests("POST", "/tenant/logo").front();
    ASSERT_EQ(subida.parts.size(), 1u);
    EXPECT_EQ(subida.parts[0].name, "logo");
    EXPECT_EQ(subida.parts[0].filename, "logo nuevo.png");
    EXPECT_EQ(subida.parts[0].content, "PNG");
    EXPECT_FALSE(service.requests("GET", "/me").empty());
    EXPECT_TRUE(test::waitUntil([&] { return shown("subiendoLogo") == nullptr; }));
}

TEST_F(PerfilScreenTest, MercadoPagoConnectOpensOnlyHttpsAndDisconnectShowsTheOtherFace) {
    service.on("GET", "/tenant/mercadopago/status", std::vector<Answer>{Answer::json({{"connected", true}}),
                                                                      Answer::json(500, {{"message", "x"}})});
    service.on("POST", "/tenant/mercadopago/disconnect", Answer::json({{"ok", true}}));
    auto *s = abrir();
    ASSERT_TRUE(mpLeido(s));
    EXPECT_EQ(s->mercadoPago(), PerfilScreen::MercadoPago::conectado);
    enviar("desconectar", "POST", "/tenant/mercadopago/disconnect");
    EXPECT_TRUE(test::waitUntil([&] { return s->mercadoPago() == PerfilScreen::MercadoPago::desconectado; }));
    EXPECT_TRUE(test::waitUntil([&] { return visible(s, "mercadoPagoSinConectar"); }));

    const struct {
        const char *url;
        QString mensaje;
        size_t abiertas;
    } casos[] = {
        {"https://auth.mercadopago.com/x?y=1", "Conectá tu cuenta en el navegador y volvé acá.", 1},
        {"http://auth.mercadopago.com/x",
         "No pudimos iniciar la conexión: El servicio dio un enlace que no es https; no se abrió.", 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.url);
        fakes.urlLauncher->opened.clear();
        service.on("POST", "/tenant/mercadopago/connect", Answer::json({{"authorization_url", c.url}}));
        enviar("conectar", "POST", "/tenant/mercadopago/connect");
        EXPECT_TRUE(waitForMessage(c.mensaje));
        EXPECT_EQ(fakes.urlLauncher->opened.size(), c.abiertas);
    }
    EXPECT_EQ(fakes.urlLauncher->opened.size(), 0u);

    // A failed status read (here on refresh) shows the card as not connected, without a message.
    service.on("GET", "/tenant/mercadopago/status", Answer::json(500, {{"message", "x"}}));
    pressRefresh();
    EXPECT_TRUE(test::waitUntil([&] { return service.requests("GET", "/tenant/mercadopago/status").size() >= 1; }));
    EXPECT_EQ(s->mercadoPago(), PerfilScreen::MercadoPago::desconectado);
}
