// The routine editor: its day rules (remove a day, move within a day, validation order, the
// body by day), and the page: chips, cards, the chooser round trip, saving and its failures.
#include "screens/rutinas/edicion_de_rutina.h"
#include "screens/rutinas/elegir_ejercicios_screen.h"
#include "screens/rutinas/rutina_form_screen.h"
#include "screens/rutinas/rutina_item_card.h"
#include "screens/rutinas/rutina_screen.h"
#include "screens/rutinas/rutinas_socio_screen.h"
#include "screens/rutinas/tarjeta_de_ejercicio.h"

#include "app/screens/rutinas/rutinas_pages_fixture.h"
#include "core/widgets/chips_de_eleccion.h"
#include "core/widgets/filas_por_clave.h"
#include "models/rutina_model.h"

#include <QPushButton>

using test::Answer;
using test::OJson;

namespace rutina_form_test {

// Tests the routine editor at two levels: EdicionDeRutina alone, which holds the entries, the
// number of days and the selected day, and then the form screen that shows and changes it. The
// helpers build catalogue entries and reduce the model or the page to short strings such as "2:B1"
// or "Día 1 (0)*", so that order, day and selection can be compared at once. Entries are added to
// the selected day, so a test has to select or create the day first. The page tests go through the
// real chooser and end by reading the JSON sent to the service. There the entries are grouped by
// day, which may differ from their order in the model's list.
EjercicioElegido catalogo(const char *codigo, const char *nombre) { return {nombre, QString(codigo), std::nullopt, "Pecho", false}; }

// "dia:nombre" of every entry, in list order.
QStringList entradas(const EdicionDeRutina &e) {
    QStringList out;
    for (const auto &b : e.items()) out << QString::number(b.dia) + ":" + b.nombre;
    return out;
}

// Days 1 to 4 with two entries on day 2 and one on each other day.
EdicionDeRutina cuatroDias() {
    // otroDia adds a day at the end and selects it, so each agregar fills the day just made. The
    // draft comes back with day 4 selected.
    EdicionDeRutina e;
    e.agregar({catalogo("a", "A1")});
    e.otroDia();
    e.agregar({catalogo("b", "B1"), catalogo("b2", "B2")});
    e.otroDia();
    e.agregar({catalogo("c", "C1")});
    e.otroDia();
    e.agregar({catalogo("d", "D1")});
    return e;
}

// A checked button gets a "*" after its text. The "Otro día" button sits in the same container, so
// it is part of the result.
QStringList chips(QWidget *pantalla) {
    QStringList out;
    for (auto *b : pantalla->findChild<QWidget *>("dias")->findChildren<QPushButton *>())
        out << b->text() + (b->isChecked() ? "*" : "");
    return out;
}

// The names on the cards, in the order shown.
QStringList tarjetas(QWidget *pantalla) {
    // Read from filas(), which follows the order on screen. findChildren would give the order in
    // which the cards were made, and that does not change after a move.
    QStringList out;
    for (QWidget *c : pantalla->findChild<FilasPorClave *>()->filas()) out << c->findChild<QLabel *>("nombre")->text();
    return out;
}

} // namespace rutina_form_test

using rutina_form_test::catalogo;
using rutina_form_test::entradas;

TEST(EdicionDeRutina, RemovingADayRenumbersTheLaterOnesAndKeepsTheSelection) {
    EdicionDeRutina e = rutina_form_test::cuatroDias();
    // Removing day 2 drops B1 and B2, then C1 goes from day 3 to 2 and D1 from 4 to 3. The
    // selected number stays at 2, which now means another day.
    e.seleccionar(2);
    e.quitarDia();
    EXPECT_EQ(entradas(e), (QStringList{"1:A1", "2:C1", "3:D1"}));
    EXPECT_EQ(e.cantidadDias(), 3);
    EXPECT_EQ(e.diaSeleccionado(), 2) << "now the former day 3";

    // Removing the last day leaves no day 4 to select, so the selection steps back to 3.
    EdicionDeRutina ultimo = rutina_form_test::cuatroDias();
    ultimo.seleccionar(4);
    ultimo.quitarDia();
    EXPECT_EQ(ultimo.cantidadDias(), 3);
    EXPECT_EQ(ultimo.diaSeleccionado(), 3);
    EXPECT_EQ(entradas(ultimo), (QStringList{"1:A1", "2:B1", "2:B2", "3:C1"}));
}

TEST(EdicionDeRutina, MovesStayWithinTheSelectedDay) {
    EdicionDeRutina e;
    e.agregar({catalogo("a", "A1")});
    e.otroDia();
    e.agregar({catalogo("b", "B1")});
    e.seleccionar(1);
    // A2 belongs to day 1 but is stored after B1, so the two entries of day 1 are not neighbours
    // in the list. That is what shows that a move looks for the next entry of the same day and not
    // for the next index.
    e.agregar({catalogo("a2", "A2")}); // list: A1, B1, A2
    // The serials are taken before any move because positions change, while a serial stays with
    // its entry.
    const int a1 = e.items()[0].serial, a2 = e.items()[2].serial;
    e.mover(a1, -1);
    EXPECT_EQ(entradas(e), (QStringList{"1:A1", "2:B1", "1:A2"})) << "the first cannot go up";
    // A1 at index 0 and A2 at index 2 trade places, and B1 of day 2 keeps index 1. A move past
    // either end of the day does nothing.
    e.mover(a1, +1);
    EXPECT_EQ(entradas(e), (QStringList{"1:A2", "2:B1", "1:A1"})) << "swaps places with the day's next entry";
    e.mover(a2, -1);
    EXPECT_EQ(entradas(e), (QStringList{"1:A2", "2:B1", "1:A1"}));
    e.seleccionar(2);
    e.mover(a2, +1);
    EXPECT_EQ(entradas(e), (QStringList{"1:A2", "2:B1", "1:A1"})) << "only the selected day's entries move";
    // The list is now A2, B1, A1, but the body puts day 1 first: A2, A1, B1. B1 is therefore item
    // 2 there, although it is at index 1 in the list.
    EXPECT_EQ(OJson(e.cuerpo("R", "", ""))["items"][0]["nombre"], "A2");
    EXPECT_EQ(OJson(e.cuerpo("R", "", ""))["items"][2]["nombre"], "B1") << "items go by day";
}

TEST(EdicionDeRutina, ValidationAndTheBodySent) {
    EdicionDeRutina vacia;
    // Both name and exercises are missing here and only the name is reported, so the name is
    // checked first. A name made of spaces counts as empty.
    EXPECT_EQ(EdicionDeRutina::problema("   ", vacia), "Poné un nombre a la rutina, por ejemplo \"Fuerza 3 días\".");
    EXPECT_EQ(EdicionDeRutina::problema("Fuerza", vacia), "Agregá al menos un ejercicio.");
    EdicionDeRutina e;
    e.otroDia(); // day 1 stays empty: it does not stop the save
    e.agregar({{"Circuito", std::nullopt, "e1", std::nullopt, true}});
    EXPECT_EQ(EdicionDeRutina::problema(" Fuerza ", e), std::nullopt);
    // item() gives a pointer to the draft's own entry, so writing through it changes what cuerpo
    // sends next, with no separate store step.
    BorradorDeEjercicio *b = e.item(e.items()[0].serial);
    b->series = " 4 ";
    b->repeticiones = " 10 ";
    b->peso = "  ";
    // Compares the whole text, so the order of the keys matters too. Texts are trimmed and blank
    // ones become null. series goes as the number 4, while repeticiones stays the string "10".
    EXPECT_EQ(e.cuerpo("  Fuerza ", "  ", " calentar ").dump(),
              R"({"nombre":"Fuerza","objetivo":null,"notas":"calentar","items":[{"dia":2,"nombre":"Circuito",)"
              R"("ejercicio_codigo":null,"ejercicio_id":"e1","grupo":null,"series":4,"repeticiones":"10","peso":null,)"
              R"("descanso":null,"notas":null}]})");
    // Text with no digits in series is sent as null and does not raise an error.
    b->series = "x";
    EXPECT_TRUE(e.cuerpo("F", "", "")["items"][0]["series"].is_null());
}

TEST(EdicionDeRutina, ARoutineWithDaysOneAndThreeHasThreeDaysAndSavesThemUnchanged) {
    // The routine has entries on days 1 and 3 only. The number of days comes from the highest day,
    // so day 2 exists and is empty, and closing that gap would change the routine on saving.
    const RutinaModel r = RutinaModel::fromJson(test::rutinaDeDosDias());
    EdicionDeRutina e(r);
    EXPECT_EQ(e.cantidadDias(), 3);
    EXPECT_EQ(e.cantidadDelDia(2), 0);
    EXPECT_FALSE(e.items()[0].tieneImagen);
    EXPECT_TRUE(e.items()[1].tieneImagen) << "an own exercise";
    const OrderedJson items = e.cuerpo("x", "", "")["items"];
    EXPECT_EQ(items[0]["dia"], 1);
    EXPECT_EQ(items[1]["dia"], 3);
    EXPECT_EQ(items[0]["series"], 4);
    EXPECT_EQ(items[0]["notas"], "Bajar lento");
}

class RutinaFormScreenTest : public test::RutinasPagesFixture {
protected:
    void SetUp() override {
        test::RutinasPagesFixture::SetUp();
        // With no own exercises the chooser shows only the catalogue, so the tests pick cards by
        // catalogue names. The picture of e1 answers 404, so the form also has to work without it.
        service.on("GET", "/gimnasio/ejercicios", Answer::json(OJson::array()));
        service.on("GET", "/gimnasio/socios/s1/rutinas", Answer::json(OJson::array()));
        service.on("GET", "/gimnasio/ejercicios/e1/imagen", Answer::json(404, {{"message", "no"}}));
    }
    // Opens the chooser, taps the cards of these names in order and adds them.
    void elegir(const QStringList &nombres) {
        // The form must be the top page when this is called. A failed ASSERT in here leaves only
        // this helper, and the calling test goes on.
        click("agregarEjercicios");
        ASSERT_TRUE(waitForTop<ElegirEjerciciosScreen>());
        auto *chooser = top<ElegirEjerciciosScreen>();
        for (const QString &n : nombres) {
            TarjetaDeEjercicio *t = nullptr;
            for (auto *c : chooser->tarjetas())
                if (c->ejercicio().nombre == n) t = c;
            ASSERT_NE(t, nullptr) << n.toStdString();
            QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(20, 20));
        }
        click("agregar");
        ASSERT_TRUE(waitForTop<RutinaFormScreen>());
        // Lets the chosen exercises reach the form before the caller looks at its cards.
        test::processEvents();
    }
};

TEST_F(RutinaFormScreenTest, BuildsATwoDayRoutineAndOpensItOnceSaved) {
    // Starts from the member's list and not from the form, because it is the list that opens the
    // routine once it has been saved.
    auto *lista = open(new RutinasSocioScreen("s1", "Ana Pérez"));
    ASSERT_TRUE(test::waitUntil([&] { return !lista->pagina()->mensaje().isEmpty(); }));
    click("nuevaRutina");
    ASSERT_TRUE(waitForTop<RutinaFormScreen>());
    auto *form = top<RutinaFormScreen>();
    EXPECT_EQ(rutina_form_test::chips(form), (QStringList{"Día 1 (0)*", "Otro día"}));
    EXPECT_TRUE(form->findChild<QWidget *>("sinEjercicios")->isVisible());
    EXPECT_FALSE(form->findChild<QWidget *>("quitarDia")->isVisible());

    elegir({"Plancha", "Dominadas"});
    EXPECT_EQ(rutina_form_test::tarjetas(form), (QStringList{"Plancha", "Dominadas"}));
    // These pointers are used again after the move below. That works because the cards are kept
    // and reordered, not built anew, so what is typed goes into the card still on screen.
    auto cards = form->findChildren<RutinaItemCard *>();
    EXPECT_FALSE(cards[0]->findChild<QAbstractButton *>("subir")->isEnabled());
    EXPECT_FALSE(cards[1]->findChild<QAbstractButton *>("bajar")->isEnabled());
    QTest::mouseClick(cards[1]->findChild<QAbstractButton *>("subir"), Qt::LeftButton);
    test::processEvents();
    EXPECT_EQ(rutina_form_test::tarjetas(form), (QStringList{"Dominadas", "Plancha"}));
    // cards[0] is Plancha's (made first), now shown second.
    QTest::keyClicks(cards[0]->findChild<AppTextField *>("series")->lineEdit(), "3x");
    QTest::keyClicks(cards[0]->findChild<AppTextField *>("repeticiones")->lineEdit(), "45 s");

    // The new day is selected as soon as it is made, and the next exercise goes to it. The wait
    // makes sure of that before the chooser opens.
    click("otroDia");
    ASSERT_TRUE(test::waitUntil([&] { return rutina_form_test::chips(form).contains("Día 2 (0)*"); }));
    elegir({"Cinta"});
    EXPECT_EQ(rutina_form_test::chips(form), (QStringList{"Día 1 (2)", "Día 2 (1)*", "Otro día"}));
    EXPECT_EQ(button("agregarEjercicios")->text(), "Agregar ejercicios al día 2");
    EXPECT_EQ(button("quitarDia")->text(), "Quitar día 2");
    type("nombre", "Fuerza");
    test::grabToPng(nav.get(), "rutina_editor");

    // Both answers are needed before the save: the POST returns the id "nueva", and the routine's
    // page then reads it by that id.
    service.on("POST", "/gimnasio/socios/s1/rutinas",
               Answer::json(201, test::rutinaJson("nueva", "Fuerza", OJson::array({test::itemJson(1, "Dominadas")}))));
    service.on("GET", "/gimnasio/rutinas/nueva",
               Answer::json(test::rutinaJson("nueva", "Fuerza", OJson::array({test::itemJson(1, "Dominadas")}))));
    click("guardar");
    ASSERT_TRUE(waitForTop<RutinaScreen>()) << "the list opens the saved routine";
    // The list and the saved routine remain. A third page would mean that the editor had been left
    // in between.
    EXPECT_EQ(pages()->depth(), 2);
    const OJson cuerpo = service.requests("POST", "/gimnasio/socios/s1/rutinas").at(0).json();
    EXPECT_EQ(cuerpo["nombre"], "Fuerza");
    // Day 1 comes first in its order after the move, Dominadas and then Plancha, followed by Cinta
    // of day 2. Nothing was typed for Dominadas, so its series is null.
    ASSERT_EQ(cuerpo["items"].size(), 3u);
    EXPECT_EQ(cuerpo["items"][0]["nombre"], "Dominadas");
    EXPECT_EQ(cuerpo["items"][0]["ejercicio_codigo"], "pullups");
    EXPECT_TRUE(cuerpo["items"][0]["series"].is_null());
    EXPECT_EQ(cuerpo["items"][1]["nombre"], "Plancha");
    EXPECT_EQ(cuerpo["items"][1]["series"], 3) << "digits only";
    EXPECT_EQ(cuerpo["items"][1]["repeticiones"], "45 s");
    EXPECT_EQ(cuerpo["items"][2]["dia"], 2);
    EXPECT_EQ(cuerpo["items"][2]["nombre"], "Cinta");
}

TEST_F(RutinaFormScreenTest, EditingKeepsTheDaysAndAFailedSaveKeepsEverything) {
    const RutinaModel r = RutinaModel::fromJson(test::rutinaDeDosDias());
    // A blank page goes underneath, so that the editor closing can be seen at the end as the depth
    // falling from 2 to 1.
    open(new QWidget);
    auto *form = open(new RutinaFormScreen("s1", r));
    EXPECT_EQ(rutina_form_test::chips(form), (QStringList{"Día 1 (1)*", "Día 2 (0)", "Día 3 (2)", "Otro día"}));
    EXPECT_EQ(form->findChild<AppTextField *>("nombre")->text(), "Fuerza 3 días");

    // Only a message that is text is shown as it comes. A numeric message, a 200 whose body is not
    // a routine and a connection that drops all give the general text.
    const std::pair<Answer, QString> fallas[] = {
        {Answer::json(422, {{"message", "El nombre ya existe."}}), "El nombre ya existe."},
        {Answer::json(500, {{"message", 3}}), "No pudimos guardar la rutina."},
        {Answer::json(200, {{"id", "r1"}}), "No pudimos guardar la rutina."}, // an answer that is not a routine
        {Answer::dropped(), "No pudimos guardar la rutina."}};
    for (const auto &[respuesta, mensaje] : fallas) {
        service.on("PUT", "/gimnasio/rutinas/r1", respuesta);
        click("guardar");
        ASSERT_TRUE(test::waitUntil([&] {
            auto *error = form->findChild<QLabel *>("error");
            return !form->guardando() && error && error->isVisible();
        }));
        EXPECT_EQ(form->findChild<QLabel *>("error")->text(), mensaje);
        EXPECT_TRUE(button("guardar")->isEnabled());
        // Hidden by hand between rounds: the last three cases share one text, so a label left over
        // from the round before would let the next wait pass without a new failure.
        form->findChild<QLabel *>("error")->hide();
    }
    // After four failed saves the draft still has its three entries, and the last PUT carried them
    // with their days, so day 3 was not moved down to 2.
    EXPECT_EQ(form->edicion().items().size(), 3u);
    const OJson enviado = service.requests("PUT", "/gimnasio/rutinas/r1").back().json();
    EXPECT_EQ(enviado["items"][1]["dia"], 3);
    EXPECT_EQ(enviado["items"][1]["ejercicio_id"], "e1");

    service.on("PUT", "/gimnasio/rutinas/r1", Answer::json(test::rutinaDeDosDias()));
    click("guardar");
    ASSERT_TRUE(test::waitUntil([&] { return pages()->depth() == 1; })) << "the editor closes once saved";
}

TEST_F(RutinaFormScreenTest, ValidationComesBeforeAnyRequest) {
    auto *form = open(new RutinaFormScreen("s1"));
    type("nombre", "   ");
    click("guardar");
    // Read straight after the click without waiting, because the check runs before anything is
    // sent.
    EXPECT_EQ(form->findChild<QLabel *>("error")->text(), "Poné un nombre a la rutina, por ejemplo \"Fuerza 3 días\".");
    type("nombre", "Fuerza");
    click("guardar");
    EXPECT_EQ(form->findChild<QLabel *>("error")->text(), "Agregá al menos un ejercicio.");
    EXPECT_TRUE(service.requests("POST", "/gimnasio/socios/s1/rutinas").empty());
}

TEST_F(RutinaFormScreenTest, LeavingTheChooserByItsBackButtonAddsNothing) {
    auto *form = open(new RutinaFormScreen("s1"));
    click("agregarEjercicios");
    ASSERT_TRUE(waitForTop<ElegirEjerciciosScreen>());
    auto *chooser = top<ElegirEjerciciosScreen>();
    // A card is tapped first so that there is a selection to discard; with none, the test would
    // pass even if leaving by "volver" handed it over.
    QTest::mouseClick(chooser->tarjetas()[0], Qt::LeftButton, {}, QPoint(20, 20));
    click("volver");
    ASSERT_TRUE(waitForTop<RutinaFormScreen>());
    // Gives a result that might still be on its way the time to arrive before the draft is checked
    // for being empty.
    test::processEvents();
    EXPECT_TRUE(form->edicion().items().empty());
    EXPECT_TRUE(form->findChild<QWidget *>("sinEjercicios")->isVisible());
}
