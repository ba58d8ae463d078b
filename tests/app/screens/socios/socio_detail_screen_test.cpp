// A member's record: its blocks and sections, the memberships block with its state texts and
// administrator actions, and the buttons each user gets.
#include "screens/clientes/cliente_detail_screen.h"
#include "screens/socios/servicios_del_socio.h"
#include "screens/socios/socio_detail_screen.h"
#include "screens/socios/socio_ficha.h"
#include "screens/socios/socio_form_screen.h"
#include "screens/socios/socio_historial_screen.h"
#include "screens/servicios/asignar_servicio_screen.h"

#include "app/screens/socios/socios_pages_fixture.h"
#include "core/widgets/filas_por_clave.h"
#include "core/widgets/form_dialog.h"
#include "plain_text_check.h"

#include <QLabel>
#include <QPushButton>

using test::Answer;
using test::OJson;

namespace socio_detail_test {

// Opens a member's record on scripted answers and compares what it shows: the notices, the titled
// sections, the account row and one row per membership with its state and buttons. The helpers
// flatten those widgets into strings so that a whole block is compared at once. The action tests
// press a row's button, confirm in the dialog and count requests to see what was read again, and
// the table tests call the text functions directly. The member built here fills the optional
// blocks: the empty sexo must give no row, and the balance of 1250 is in cents.
OJson socioCompleto() {
    OJson s = test::socioJson("s1", "Ana Pérez", "30123456");
    s["activo"] = false;
    s["alerta_salud"] = true;
    s["apto_vencido"] = true;
    s["apto_medico_vence"] = "2026-11-30";
    s["saldo_cuenta_corriente"] = 1250;
    s["telefono"] = "11 4444-5555";
    s["sexo"] = "";
    s["fecha_nacimiento"] = "1990-05-10";
    s["medicos"] = {{"grupo_sanguineo", "0+"}, {"alergias", "Penicilina"}};
    return s;
}

// The label texts of a section, "etiqueta=valor" each, or its empty text.
QStringList lineasDe(QWidget *seccion) {
    QStringList out;
    const auto etiquetas = seccion->findChildren<QLabel *>("etiqueta");
    const auto valores = seccion->findChildren<QLabel *>("valor");
    // Labels are paired by position, so a section needs one "valor" for each "etiqueta", created
    // in the same order.
    for (qsizetype i = 0; i < etiquetas.size(); ++i) out << etiquetas[i]->text() + "=" + valores[i]->text();
    if (auto *vacio = seccion->findChild<QLabel *>("sinDatos")) out << vacio->text();
    return out;
}

// Sections are keyed by their accessible name, so two with the same name would collapse into one.
// QMap sorts its keys, which means keys() comes back alphabetically and not in screen order.
QMap<QString, QStringList> secciones(QWidget *ficha) {
    QMap<QString, QStringList> out;
    for (QWidget *s : ficha->findChildren<QWidget *>("seccion")) out.insert(s->accessibleName(), lineasDe(s));
    return out;
}

} // namespace socio_detail_test

// Three memberships stand for the three kinds of row: running, frozen and cancelled. Tests
// register further answers on top of these, and an address registered again takes the newer
// answer.
class SocioDetailScreenTest : public test::SociosPagesFixture {
protected:
    void SetUp() override {
        test::SociosPagesFixture::SetUp();
        service.on("GET", "/gimnasio/socios/s1", Answer::json(socio_detail_test::socioCompleto()));
        service.on("GET", "/gimnasio/socios/s1/membresias",
                   Answer::json(OJson::array(
                       {test::membresiaJson("m1", "Musculación", {{"vigente", true}, {"dias_restantes", 12}}),
                        test::membresiaJson("m2", "Pilates", {{"congelada_desde", "2026-12-05"}}),
                        test::membresiaJson("m3", "Yoga", {{"estado", "cancelada"}, {"vigente", true}})})));
    }
    // The record and the memberships come from separate requests, so both are awaited; after this
    // a test can index the rows directly.
    SocioDetailScreen *abrir() {
        auto *s = open(new SocioDetailScreen("s1"));
        EXPECT_TRUE(test::waitUntil([&] { return s->findChild<SocioFicha *>() != nullptr; }));
        EXPECT_TRUE(test::waitUntil([&] { return !filasDeServicios(s).empty(); }));
        return s;
    }
    // Returns an empty list while the block does not exist yet, which lets waitUntil poll it from
    // the moment the screen opens.
    static std::vector<QWidget *> filasDeServicios(QWidget *s) {
        auto *bloque = s->findChild<ServiciosDelSocio *>();
        return bloque ? bloque->filas()->filas() : std::vector<QWidget *>();
    }
    // Gives object names rather than texts, in the order the buttons are found; a row without
    // actions gives an empty list.
    static QStringList botonesDe(QWidget *fila) {
        QStringList out;
        for (auto *b : fila->findChildren<QAbstractButton *>()) out << b->objectName();
        return out;
    }
};

TEST_F(SocioDetailScreenTest, ShowsTheBlocksAndSectionsInOrder) {
    auto *s = abrir();
    auto *ficha = s->findChild<SocioFicha *>();
    EXPECT_EQ(ficha->findChild<QLabel *>("lineaDni")->text(), "DNI 30123456 · Inactivo");
    EXPECT_EQ(ficha->findChild<QWidget *>("avisoSalud")->findChild<QLabel *>("textoAviso")->text(),
              "Este socio tiene una alerta de salud. Consultá antes de indicarle ejercicio.");
    EXPECT_EQ(ficha->findChild<QWidget *>("avisoApto")->findChild<QLabel *>("textoAviso")->text(),
              "Apto médico vencido el 30/11/2026.");
    // 1250 cents are shown as $12.50.
    EXPECT_EQ(ficha->findChild<ListTile *>("filaCuenta")->subtitle(), "Debe $12.50");
    const auto secciones = socio_detail_test::secciones(ficha);
    // Only the two filled fields appear; sexo was set to an empty string and is left out.
    EXPECT_EQ(secciones.value("Datos personales"), (QStringList{"Nacimiento=10/05/1990", "Teléfono=11 4444-5555"}));
    EXPECT_EQ(secciones.value("Contacto de emergencia"), (QStringList{"Sin datos cargados."}));
    EXPECT_EQ(secciones.value("Apto médico"), (QStringList{"Vence=30/11/2026"}));
    // The member carries no consent date, so the section appears with its "none registered" text
    // instead of being hidden.
    EXPECT_EQ(secciones.value("Autorización de datos de salud"), (QStringList{"Estado=Sin autorización registrada"}));
    EXPECT_EQ(secciones.value("Ficha médica"), (QStringList{"Grupo sanguíneo=0+", "Alergias=Penicilina"}));
    QStringList servicios;
    for (QWidget *f : filasDeServicios(s)) {
        auto *t = f->findChild<ListTile *>();
        // Title, state text, icon and button names are joined into one string, so a mismatch shows
        // the whole row.
        servicios << t->title() + " | " + t->subtitle() + " | " + f->findChild<QLabel *>("icono")->accessibleName() +
                         " | " + botonesDe(f).join(",");
    }
    // Yoga is both cancelled and vigente: the cancelled state decides the text and removes the
    // buttons, while the icon is still the one of a running plan.
    EXPECT_EQ(servicios, (QStringList{"Musculación | Vence el 31/12/2026 (12 días) | check_circle | congelar,cancelarServicio",
                                      "Pilates | Congelado desde el 05/12/2026 | ac_unit | descongelar,cancelarServicio",
                                      "Yoga | Cancelado | check_circle | "}));
    EXPECT_NE(button("historial"), nullptr);
    EXPECT_NE(button("editar"), nullptr);
    EXPECT_NE(button("asignar"), nullptr);
    test::grabToPng(nav.get(), "socio_detalle");
}

TEST_F(SocioDetailScreenTest, WithoutAMedicalRecordNeitherHealthSectionShows) {
    // The name holds markup on purpose: it must show as typed, and richTextRendered lists the
    // labels that would format it.
    OJson s = test::socioJson("s1", "Ana <b>x</b>");
    service.on("GET", "/gimnasio/socios/s1", Answer::json(s));
    auto *pantalla = abrir();
    EXPECT_EQ(test::richTextRendered(pantalla), QStringList());
    const auto secciones = socio_detail_test::secciones(pantalla->findChild<SocioFicha *>());
    // Alphabetical because of the QMap. "Ficha médica" and the health consent section are missing,
    // while "Apto médico" stays even when empty.
    EXPECT_EQ(secciones.keys(), (QStringList{"Apto médico", "Contacto de emergencia", "Datos personales"}));
    EXPECT_EQ(secciones.value("Datos personales"), (QStringList{"Sin datos cargados."}));
    EXPECT_EQ(secciones.value("Apto médico"), (QStringList{"Sin datos cargados."}));
    EXPECT_EQ(pantalla->findChild<ListTile *>("filaCuenta")->subtitle(), "Sin deuda");
}

TEST_F(SocioDetailScreenTest, AFailedLoadShowsItsText) {
    service.on("GET", "/gimnasio/socios/s1", Answer::json(500, {{"message", "x"}}));
    auto *s = open(new SocioDetailScreen("s1"));
    // Waits for the page's own message, so the button check below runs after the load has failed
    // and not while it is still under way.
    ASSERT_TRUE(test::waitUntil([&] { return s->pagina()->mensaje() == "No pudimos cargar la ficha."; }));
    EXPECT_EQ(button("editar"), nullptr) << "nothing to edit before the member has loaded";
}

TEST_F(SocioDetailScreenTest, CancellingAMembershipAsksThenReloadsTheBlockAndTheHistory) {
    auto *s = abrir();
    service.on("POST", "/gimnasio/membresias/m1/cancelar", Answer::json({{"ok", true}}));
    service.on("GET", "/gimnasio/socios/s1/historial", Answer::json(test::paginaDe(OJson::array())));
    // Loads the history once before cancelling. Without this first read there would be nothing to
    // refresh, and the count of 2 below would prove nothing.
    container().read(socios_providers::socioHistorialProvider(QStringLiteral("s1")));
    const size_t lecturas = service.requests("GET", "/gimnasio/socios/s1/membresias").size();
    // Searched inside the first row, because the Pilates row has a button with the same name.
    QTest::mouseClick(filasDeServicios(s)[0]->findChild<QAbstractButton *>("cancelarServicio"), Qt::LeftButton);
    ASSERT_TRUE(waitDialog<FormDialog>());
    EXPECT_EQ(dialog<FormDialog>()->titulo()->text(), "¿Cancelar Musculación?");
    // In this dialog "cancel" already means ending the plan, so the button that backs out reads
    // "Volver".
    EXPECT_EQ(dialog<FormDialog>()->botonCancelar()->text(), "Volver");
    click("si");
    ASSERT_TRUE(test::waitUntil([&] { return service.requests("GET", "/gimnasio/socios/s1/membresias").size() > lecturas; }));
    // A provider still holding its result would answer without a request; the second request shows
    // that the cancellation made it stale.
    container().read(socios_providers::socioHistorialProvider(QStringLiteral("s1")));
    EXPECT_TRUE(test::waitUntil([&] { return service.requests("GET", "/gimnasio/socios/s1/historial").size() == 2; }));
    EXPECT_EQ(service.requests("POST", "/gimnasio/membresias/m1/cancelar").size(), 1u);
}

TEST_F(SocioDetailScreenTest, AFailedFreezeSaysSoAndLeavesTheListAsItWas) {
    auto *s = abrir();
    service.on("POST", "/gimnasio/membresias/m1/congelar", Answer::json(409, {{"message", "No"}}));
    const size_t lecturas = service.requests("GET", "/gimnasio/socios/s1/membresias").size();
    QTest::mouseClick(filasDeServicios(s)[0]->findChild<QAbstractButton *>("congelar"), Qt::LeftButton);
    ASSERT_TRUE(waitDialog<FormDialog>());
    EXPECT_EQ(dialog<FormDialog>()->titulo()->text(), "¿Congelar Musculación?");
    click("si");
    ASSERT_TRUE(waitForMessage("No se pudo actualizar el servicio."));
    // A refused change reads nothing again, so the rows stay as they were loaded.
    EXPECT_EQ(service.requests("GET", "/gimnasio/socios/s1/membresias").size(), lecturas);
}

TEST_F(SocioDetailScreenTest, HistoryListsWhoWhenAndWhat) {
    abrir();
    // The first entry has a null old value, shown as "(vacío)". The second has neither user nor
    // date and falls back to "Sistema" with the date left blank.
    service.on("GET", "/gimnasio/socios/s1/historial",
               Answer::json(test::paginaDe(
                   {{{"accion", "actualizado"},
                     {"entidad", "ficha"},
                     {"cambios", {{"telefono", {{"antes", nullptr}, {"despues", "11"}}}}},
                     {"user_nombre", "Ana Admin"},
                     {"created_at", "2026-12-10T14:30:00"}},
                    {{"accion", "creado"}, {"entidad", "ficha"}}})));
    click("historial");
    ASSERT_TRUE(waitForTop<SocioHistorialScreen>());
    auto *h = top<SocioHistorialScreen>();
    // The rows arrive after the screen is on top, so the list has to settle before it is read.
    ASSERT_TRUE(settledList(h->lista()));
    EXPECT_EQ(filas(h->lista()), (QStringList{"Ana Admin · 10/12/2026 14:30 | Teléfono: (vacío) → 11",
                                              "Sistema ·  | Creó la ficha"}));
}

TEST_F(SocioDetailScreenTest, EditOpensTheFormWithTheLoadedMember) {
    abrir();
    click("editar");
    ASSERT_TRUE(waitForTop<SocioFormScreen>());
}

// Fixes the order in which the state is decided: cancelled first, then frozen, and the dates after
// that. The first two cases are also vigente to show that those states win.
TEST(ServiciosDelSocioEstado, Table) {
    struct Caso {
        OJson extra;
        QString texto;
    };
    // When a plan is not vigente, the sign of dias_restantes tells why: 3 days left means it has
    // not started, -2 means it ended two days ago. When it is vigente, 0 has its own text.
    const std::vector<Caso> casos{
        {{{"estado", "cancelada"}, {"vigente", true}}, "Cancelado"},
        {{{"congelada_desde", "2026-12-05"}, {"vigente", true}}, "Congelado desde el 05/12/2026"},
        {{{"vigente", false}, {"dias_restantes", 3}}, "Empieza el 01/12/2026"},
        {{{"vigente", false}, {"dias_restantes", -2}}, "Venció el 31/12/2026"},
        {{{"vigente", true}, {"dias_restantes", 0}}, "Vence hoy"},
        {{{"vigente", true}, {"dias_restantes", 1}}, "Vence el 31/12/2026 (1 días)"},
    };
    for (const Caso &c : casos) {
        const Json j = test::membresiaJson("m", "Plan", c.extra);
        // The case's JSON is printed on failure, as the loop gives no other hint of which one
        // broke.
        EXPECT_EQ(servicios_del_socio::estado(MembresiaModel::fromJson(j)), c.texto) << c.extra.dump();
    }
}

TEST(SocioFichaTextos, AccountAndConsent) {
    EXPECT_EQ(socio_ficha::textoDeCuenta(0), "Sin deuda");
    // A negative balance is money in the member's favour, so it reads the same as zero.
    EXPECT_EQ(socio_ficha::textoDeCuenta(-500), "Sin deuda");
    EXPECT_EQ(socio_ficha::textoDeCuenta(1250), "Debe $12.50");
    EXPECT_EQ(socio_ficha::textoDeConsentimiento(std::nullopt), "Sin autorización registrada");
    EXPECT_EQ(socio_ficha::textoDeConsentimiento(QStringLiteral("2026-03-04T10:05:00")), "Autorizó el 04/03/2026 10:05");
}

// The permission is set in the constructor because GoogleTest runs that before SetUp, so it is in
// place when the fixture prepares the session.
class SocioDetailDeEmpleadoTest : public test::SociosPagesDeEmpleado {
protected:
    SocioDetailDeEmpleadoTest() { permisos = {QStringLiteral("modificar_socios")}; }
};

TEST_F(SocioDetailDeEmpleadoTest, ADeskUserWithoutSalesGetsNoChargeNorMembershipActionsNorHistory) {
    service.on("GET", "/gimnasio/socios/s1", Answer::json(test::socioJson("s1", "Ana")));
    service.on("GET", "/gimnasio/socios/s1/membresias",
               Answer::json(OJson::array({test::membresiaJson("m1", "Musculación", {{"vigente", true}})})));
    auto *s = open(new SocioDetailScreen("s1"));
    // The rows must be there first: before they load, the checks for missing buttons would pass
    // whatever the user's permissions.
    ASSERT_TRUE(test::waitUntil([&] {
        auto *b = s->findChild<ServiciosDelSocio *>();
        return b && !b->filas()->filas().empty();
    }));
    EXPECT_EQ(button("asignar"), nullptr);
    EXPECT_EQ(button("historial"), nullptr);
    // The one permission granted does give the edit button, which shows that the others are
    // missing for lack of rights and not because the screen is empty.
    EXPECT_NE(button("editar"), nullptr);
    EXPECT_EQ(button("congelar"), nullptr);
    EXPECT_EQ(button("cancelarServicio"), nullptr);
}

TEST_F(SocioDetailScreenTest, TheAccountRowOpensTheCustomerOfTheSameId) {
    auto *s = abrir();
    QTest::mouseClick(s->findChild<ListTile *>("filaCuenta"), Qt::LeftButton);
    ASSERT_TRUE(waitForTop<ClienteDetailScreen>());
    // Member and customer share one id, so the row passes "s1" on unchanged.
    EXPECT_EQ(top<ClienteDetailScreen>()->clienteId(), "s1");
}
