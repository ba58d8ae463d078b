// The writing buttons of the profile page and of the electronic-invoicing set-up pressed twice
// while their request runs.
#include "app/screens/admin_pages_fixture.h"
#include "app/screens/dos_pulsaciones.h"

#include "core/widgets/form_dialog.h"
#include "screens/perfil/arca_dialogos.h"
#include "screens/perfil/arca_screen.h"
#include "screens/perfil/perfil_screen.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include <functional>

using test::Answer;
using OJson = nlohmann::ordered_json;

namespace botones_de_perfil_test {

// A set-up with the business's key and certificate stored, not yet switched on.
OJson arcaConCertificado() {
    return {{"cuit", "20123456789"},       {"razon_social", "Gym Centro SRL"}, {"condicion_iva", "monotributista"},
            {"punto_venta", 3},            {"concepto", 2},                    {"ambiente", "homologacion"},
            {"activo", false},             {"tiene_clave", true},              {"tiene_certificado", true},
            {"inicio_actividades", nullptr}, {"ingresos_brutos", nullptr},     {"domicilio", nullptr},
            {"certificado_vence", "2026-03-05T12:00:00"}};
}

class BotonesDePerfilTest : public test::ConDosPulsaciones<test::AdminPagesFixture> {
protected:
    void SetUp() override {
        ConDosPulsaciones::SetUp();
        service.on("GET", "/arca/configuracion", Answer::json(arcaConCertificado()));
        service.on("GET", "/me", Answer::json(test::userJson("u1", "Ana Admin")));
    }

    // The profile page, with the Mercado Pago connection read as `conectado`.
    std::function<QWidget *()> perfil(bool conectado) {
        return [this, conectado] {
            service.on("GET", "/tenant/mercadopago/status", Answer::json({{"connected", conectado}}));
            return new PerfilScreen;
        };
    }
    std::function<void()> pulsar(const char *boton) {
        return [this, boton] { clickShown(QString::fromLatin1(boton)); };
    }

    std::vector<test::Pulsacion> pulsacionesDeArca() {
        const Answer rechazo = Answer::json(422, {{"message", "No se puede."}});
        const auto arca = [] { return new ArcaScreen; };
        return {
            {"invoicing data save refused", arca, "PUT", "/arca/configuracion", rechazo, pulsar("guardarDatos"),
             "guardarDatos", {}},
            {"invoicing data saved", arca, "PUT", "/arca/configuracion", Answer::json(arcaConCertificado()),
             pulsar("guardarDatos"), "guardarDatos", {}},
            {"certificate request refused", arca, "POST", "/arca/pedido-certificado", rechazo,
             [this] {
                 clickShown(QStringLiteral("generarPedido"));
                 ASSERT_TRUE(waitDialog<FormDialog>());
                 clickShown(QStringLiteral("generar"));
             },
             "generarPedido", {}},
            {"certificate upload refused", arca, "POST", "/arca/certificado", rechazo,
             [this] {
                 clickShown(QStringLiteral("cargarCertificado"));
                 ASSERT_TRUE(waitDialog<CertificadoDialog>());
                 shown<QPlainTextEdit>(QStringLiteral("certificado"))->setPlainText(QStringLiteral("-----BEGIN CERTIFICATE-----"));
                 clickShown(QStringLiteral("cargar"));
             },
             "cargarCertificado", {}},
            {"connection test", arca, "POST", "/arca/probar", Answer::json({{"message", "Conexión OK."}}),
             pulsar("probar"), "probar", {}},
            {"connection test without answer", arca, "POST", "/arca/probar", Answer::dropped(), pulsar("probar"),
             "probar", {}},
        };
    }

    std::vector<test::Pulsacion> pulsacionesDePerfil() {
        const Answer rechazo = Answer::json(422, {{"message", "No se puede."}});
        return {
            {"user name save refused", perfil(true), "PUT", "/me", rechazo, pulsar("guardarNombre"), "guardarNombre", {}},
            {"business name save refused", perfil(true), "PUT", "/tenant", rechazo, pulsar("guardarComercio"),
             "guardarComercio", {}},
            {"fiscal printer save refused", perfil(true), "PUT", "/tenant", rechazo, pulsar("guardarImpresora"),
             "guardarImpresora", {}},
            {"Mercado Pago disconnect refused", perfil(true), "POST", "/tenant/mercadopago/disconnect", rechazo,
             pulsar("desconectar"), "desconectar", {}},
            {"Mercado Pago disconnect", perfil(true), "POST", "/tenant/mercadopago/disconnect",
             Answer::json({{"ok", true}}), pulsar("desconectar"), "desconectar",
             [this] { return shown(QStringLiteral("conectar")) != nullptr; }},
            {"Mercado Pago connect refused", perfil(false), "POST", "/tenant/mercadopago/connect", rechazo,
             pulsar("conectar"), "conectar", {}},
        };
    }
};

} // namespace botones_de_perfil_test

using namespace botones_de_perfil_test;

TEST_F(BotonesDePerfilTest, InvoicingSetUpTwoPressesWhileTheAnswerIsHeldSendOneRequest) {
    dosPulsacionesDeCada(pulsacionesDeArca());
}

TEST_F(BotonesDePerfilTest, ProfileTwoPressesWhileTheAnswerIsHeldSendOneRequest) {
    dosPulsacionesDeCada(pulsacionesDePerfil());
}
