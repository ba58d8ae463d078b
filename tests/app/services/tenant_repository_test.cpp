/*
 * Checks what the tenant requests put on the wire: the printer settings and the trade name as
 * exact JSON bodies, the logo as a multipart upload. Each test scripts a route, runs the
 * repository call to its end and then reads the last request the service recorded. The logo test
 * also covers two answers that must fail, a null address and an error status.
 */
#include "providers/tenant_providers.h"

#include "app_fixture.h"
#include "core/json/json_read.h"

using test::Answer;

class Tenant : public test::AppFixture {
protected:
    std::shared_ptr<TenantRepository> repo() { return container().read(tenant_providers::tenantRepositoryProvider); }
};

TEST_F(Tenant, PrinterSettingsAlwaysSendTheFourKeysInOrder) {
    service.on("PUT", "/tenant", Answer::json({}));
    // The arguments run baud rate, brand, trade name, port, which is not the order of the keys in
    // the body. A setting without a value keeps its key and goes out as null.
    test::runSync(repo()->actualizarImpresoraFiscal(std::nullopt, QStringLiteral("hasar"), "Gym", std::nullopt));
    EXPECT_EQ(service.last().body,
              R"({"nombre_comercio":"Gym","impresora_fiscal_marca":"hasar","impresora_fiscal_puerto":null,"impresora_fiscal_baud_rate":null})");
    test::runSync(repo()->actualizarImpresoraFiscal(9600, std::nullopt, "Gym", QStringLiteral("/dev/ttyUSB0")));
    EXPECT_EQ(service.last().body,
              R"({"nombre_comercio":"Gym","impresora_fiscal_marca":null,"impresora_fiscal_puerto":"/dev/ttyUSB0","impresora_fiscal_baud_rate":9600})");
    // Changing the name alone sends none of the printer keys.
    test::runSync(repo()->actualizarNombre("Gym Nuevo"));
    EXPECT_EQ(service.last().body, R"({"nombre_comercio":"Gym Nuevo"})");
}

TEST_F(Tenant, LogoUploadSendsOneFilePartUnderASafeName) {
    service.on("POST", "/tenant/logo", Answer::json({{"logo_url", "https://cdn/logo.png"}}));
    const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // Directories are cut off, leaving the last segment. Quotes and line breaks are removed
    // because they would end the quoted file name or the header line of the part.
    const std::pair<QString, std::string> names[] = {
        {"logo.png", "logo.png"},
        {"/home/ana/Imágenes/mi logo.png", "mi logo.png"},
        {"a\"b\r\nc.png", "abc.png"},
    };
    for (const auto &[given, sent] : names) {
        SCOPED_TRACE(given.toStdString());
        EXPECT_EQ(test::runSync(repo()->actualizarLogo(png, given)), "https://cdn/logo.png");
        const auto r = service.last();
        ASSERT_EQ(r.parts.size(), 1u);
        EXPECT_EQ(r.parts[0].name, "logo");
        EXPECT_EQ(r.parts[0].filename, sent);
        EXPECT_EQ(r.parts[0].content, png.toStdString());
    }
    service.on("POST", "/tenant/logo", Answer::json({{"logo_url", nullptr}}));
    EXPECT_THROW(test::runSync(repo()->actualizarLogo(png, "x.png")), json_read::TypeError);
    service.on("POST", "/tenant/logo", Answer::json(413, {{"message", "Muy grande"}}));
    EXPECT_THROW(test::runSync(repo()->actualizarLogo(png, "x.png")), ApiError);
}
