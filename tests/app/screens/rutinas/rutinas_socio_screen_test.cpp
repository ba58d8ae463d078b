// A member's routine list and one routine's view: their texts, who sees which actions, the
// link, print, PDF and delete actions, and the member record's row that opens the list.
#include "screens/rutinas/ejercicio_imagen.h"
#include "screens/rutinas/rutina_fila.h"
#include "screens/rutinas/rutina_form_screen.h"
#include "screens/rutinas/rutina_screen.h"
#include "screens/rutinas/rutinas_socio_screen.h"
#include "screens/socios/socio_detail_screen.h"
#include "screens/socios/socio_ficha.h"

#include "app/screens/rutinas/rutinas_pages_fixture.h"
#include "core/widgets/form_dialog.h"
#include "pdf_reader.h"
#include "plain_text_check.h"

#include <QMouseEvent>

using test::Answer;
using test::OJson;

namespace rutinas_socio_test {

// Drives a member's routine list and the view of one routine against scripted HTTP answers, then
// checks the widgets, the requests sent and what reached the fake clipboard, URL launcher and
// printer. The fixture scripts three routines for s1 and the detail of r1, and a test replaces an
// answer by scripting the same path again before the action that reads it. Answers arrive through
// the event loop, so tests wait for a widget or message before reading the screen. The free
// helpers flatten tiles and exercise rows into strings, so that one comparison covers both text
// and order.
QStringList tarjetas(RutinasSocioScreen *s) {
    QStringList out;
    for (auto *t : s->findChildren<ListTile *>("rutina")) out << t->title() + " | " + t->subtitle();
    return out;
}

// The height is read at the moment of the click, so the widget has to be laid out already.
void tocar(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(20, w->height() / 2)); }

// "nombre | detalle | indicaciones" of each exercise row, and the day headings, in order.
QStringList contenido(QWidget *pantalla) {
    // The order is that of the object tree, parents before their children, not that of positions
    // on the screen.
    QStringList out;
    for (QWidget *w : pantalla->findChildren<QWidget *>()) {
        // The cast is unchecked: whatever carries the name "dia" in these screens has to be a
        // QLabel.
        if (w->objectName() == "dia") out << static_cast<QLabel *>(w)->text();
        if (auto *f = dynamic_cast<RutinaFila *>(w)) {
            QStringList partes{f->findChild<QLabel *>("nombre")->text()};
            // A row without one of these labels just has fewer parts: an exercise with only a name
            // gives "Cinta", with no separators.
            for (const char *n : {"detalle", "indicaciones"})
                if (auto *l = f->findChild<QLabel *>(n)) partes << l->text();
            out << partes.join(" | ");
        }
    }
    return out;
}

} // namespace rutinas_socio_test

class RutinasSocioScreenTest : public test::RutinasPagesFixture {
protected:
    void SetUp() override {
        test::RutinasPagesFixture::SetUp();
        // Three shapes of summary: r1 has two days, a date and an author, r2 one day and a date,
        // r3 neither date nor author.
        service.on("GET", "/gimnasio/socios/s1/rutinas",
                   Answer::json(OJson::array(
                       {test::rutinaDeDosDias(),
                        test::rutinaJson("r2", "Inicial",
                                         OJson::array({test::itemJson(1, "Cinta"), test::itemJson(1, "Plancha"),
                                                       test::itemJson(1, "Remo")}),
                                         {{"created_at", "2025-09-02T12:00:00-03:00"}}),
                        test::rutinaJson("r3", "Sin fecha", OJson::array({test::itemJson(1, "Cinta")}))})));
        service.on("GET", "/gimnasio/rutinas/r1", Answer::json(test::rutinaDeDosDias()));
        // The own picture of "Circuito" fails, which is what brings up its placeholder in the
        // view.
        service.on("GET", "/gimnasio/ejercicios/e1/imagen", Answer::json(500, {{"message", "sin foto"}}));
    }
    RutinasSocioScreen *abrirLista() {
        auto *s = open(new RutinasSocioScreen("s1", "Ana Pérez"));
        // EXPECT and not ASSERT, since ASSERT can only be used in functions returning void. After
        // a timeout the screen is still returned, without tiles.
        EXPECT_TRUE(test::waitUntil([&] { return !s->findChildren<ListTile *>("rutina").isEmpty(); }));
        return s;
    }
    RutinaScreen *abrirRutina() {
        auto *s = open(new RutinaScreen("r1", "s1", "Ana Pérez"));
        // A first exercise row means that the routine has been read and laid out; before that,
        // labels and buttons may not be there yet.
        EXPECT_TRUE(test::waitUntil([&] { return s->findChild<RutinaFila *>() != nullptr; }));
        return s;
    }
};

TEST_F(RutinasSocioScreenTest, ListsTheRoutinesInOrderWithTheirSummaries) {
    auto *s = abrirLista();
    // The day part appears from two days on: r1 has exercises on days 1, 3 and 3, so "2 días",
    // while the three of r2 share day 1 and the part is left out. A missing date or author drops
    // its part as well.
    EXPECT_EQ(rutinas_socio_test::tarjetas(s),
              (QStringList{"Fuerza 3 días | 3 ejercicios · 2 días · del 2/9/2025 · por Laura",
                           "Inicial | 3 ejercicios · del 2/9/2025", "Sin fecha | 1 ejercicios"}));
    EXPECT_NE(button("nuevaRutina"), nullptr);
    EXPECT_EQ(test::richTextRendered(s), QStringList());
    test::grabToPng(nav.get(), "rutinas_del_socio");

    rutinas_socio_test::tocar(s->findChildren<ListTile *>("rutina")[0]);
    ASSERT_TRUE(waitForTop<RutinaScreen>());
    // The view is on top before its routine has arrived, hence a second wait for a row. top() is
    // asked again on each try and checked for null.
    EXPECT_TRUE(test::waitUntil([&] { return top<RutinaScreen>() && top<RutinaScreen>()->findChild<RutinaFila *>() != nullptr; }));
}

TEST_F(RutinasSocioScreenTest, EmptyAndFailedListsSayWhy) {
    // Replaces the three routines scripted in SetUp, so it has to come before the screen is
    // opened.
    service.on("GET", "/gimnasio/socios/s1/rutinas", Answer::json(OJson::array()));
    auto *s = open(new RutinasSocioScreen("s1", "Ana Pérez"));
    ASSERT_TRUE(test::waitUntil([&] { return !s->pagina()->mensaje().isEmpty(); }));
    EXPECT_EQ(s->pagina()->mensaje(), "Todavía no tiene rutina. Armale una con \"Nueva rutina\".");

    service.on("GET", "/gimnasio/socios/s2/rutinas", Answer::json(500, {{"message", "x"}}));
    auto *fallida = open(new RutinasSocioScreen("s2", "Beto"));
    // The screen shows its own sentence; the "x" sent by the service does not appear.
    EXPECT_TRUE(test::waitUntil([&] { return fallida->pagina()->mensaje() == "No pudimos cargar las rutinas."; }));
}

TEST_F(RutinasSocioScreenTest, TheMemberRecordsRowOpensTheList) {
    service.on("GET", "/gimnasio/socios/s1", Answer::json(test::socioJson("s1", "Ana Pérez")));
    service.on("GET", "/gimnasio/socios/s1/membresias", Answer::json(OJson::array()));
    open(new SocioDetailScreen("s1"));
    ASSERT_TRUE(test::waitUntil([&] { return top<QWidget>() && top<QWidget>()->findChild<ListTile *>("filaRutinas") != nullptr; }));
    rutinas_socio_test::tocar(top<QWidget>()->findChild<ListTile *>("filaRutinas"));
    ASSERT_TRUE(waitForTop<RutinasSocioScreen>());
    // Three tiles are the routines scripted for s1, so the row has passed on the id of this
    // member.
    EXPECT_TRUE(test::waitUntil([&] { return rutinas_socio_test::tarjetas(top<RutinasSocioScreen>()).size() == 3; }));
}

TEST_F(RutinasSocioScreenTest, TheViewShowsDaysExercisesAndTheirDetails) {
    auto *s = abrirRutina();
    EXPECT_EQ(s->findChild<QLabel *>("nombreRutina")->text(), "Fuerza 3 días");
    EXPECT_EQ(s->findChild<QLabel *>("socio")->text(), "Ana Pérez");
    EXPECT_EQ(s->findChild<QLabel *>("objetivo")->text(), "Objetivo: Ganar fuerza");
    EXPECT_EQ(s->findChild<QLabel *>("notas")->text(), "Entrar en calor");
    // Sets and repetitions merge into "4 × 10-12"; sets alone read "1 serie" or "3 series". Day 2
    // has no exercises and gets no heading.
    EXPECT_EQ(rutinas_socio_test::contenido(s),
              (QStringList{"Día 1", "Press de banca plano con barra | 4 × 10-12 · 40 kg · Descanso 90 s | Bajar lento", "Día 3",
                           "Circuito | 1 serie", "Sentadilla vieja | 3 series"}));
    for (const char *b : {"editar", "borrar", "imprimir", "whatsapp", "copiarEnlace", "pdf"})
        EXPECT_NE(button(b), nullptr) << b;

    // The catalogue picture, the placeholder for an own picture that fails and for an unknown code.
    const auto fotos = s->findChildren<EjercicioImagen *>();
    // ASSERT, because the lines below index the list up to 2.
    ASSERT_EQ(fotos.size(), 3);
    // Checked without waiting, as is the unknown code: neither depends on the service. The own
    // picture turns into the placeholder only once its 500 has arrived.
    EXPECT_EQ(fotos[0]->muestra(), EjercicioImagen::Muestra::foto);
    EXPECT_TRUE(test::waitUntil([&] { return fotos[1]->muestra() == EjercicioImagen::Muestra::sinFoto; }));
    EXPECT_EQ(fotos[2]->muestra(), EjercicioImagen::Muestra::sinFoto);
    test::grabToPng(nav.get(), "rutina");
}

TEST_F(RutinasSocioScreenTest, OneDayRoutineHasNoHeadings) {
    service.on("GET", "/gimnasio/rutinas/r2",
               Answer::json(test::rutinaJson("r2", "Inicial", OJson::array({test::itemJson(1, "Cinta"), test::itemJson(1, "Remo")}))));
    auto *s = open(new RutinaScreen("r2", "s1", "Ana Pérez"));
    ASSERT_TRUE(test::waitUntil([&] { return s->findChild<RutinaFila *>() != nullptr; }));
    EXPECT_EQ(rutinas_socio_test::contenido(s), (QStringList{"Cinta", "Remo"}));
    // Without an objective the label is not created at all, rather than left empty.
    EXPECT_EQ(s->findChild<QLabel *>("objetivo"), nullptr);
}

TEST_F(RutinasSocioScreenTest, CopyingTheLinkAndSendingItThroughWhatsApp) {
    abrirRutina();
    // One answer serves both buttons: "copiarEnlace" takes "enlace" from it, "whatsapp" opens the
    // address in "whatsapp".
    service.on("POST", "/gimnasio/rutinas/r1/enlace",
               Answer::json({{"enlace", "https://gym/r/1"}, {"whatsapp", "https://wa.me/?text=https%3A%2F%2Fgym%2Fr%2F1"}}));
    click("copiarEnlace");
    ASSERT_TRUE(waitForMessage("Enlace copiado"));
    EXPECT_EQ(fakes.clipboard->value, "https://gym/r/1");
    click("whatsapp");
    ASSERT_TRUE(test::waitUntil([&] { return fakes.urlLauncher->opened.size() == 1; }));
    // Compared fully encoded, so the link inside the text parameter has to arrive still escaped,
    // as https%3A%2F%2Fgym%2Fr%2F1.
    EXPECT_EQ(fakes.urlLauncher->opened[0].toString(QUrl::FullyEncoded), "https://wa.me/?text=https%3A%2F%2Fgym%2Fr%2F1");
    EXPECT_EQ(service.requests("POST", "/gimnasio/rutinas/r1/enlace").size(), 2u) << "a new link on every press";
}

TEST_F(RutinasSocioScreenTest, LinkFailuresLeaveTheClipboardAndOpenNothing) {
    abrirRutina();
    // A known value, so that any write to the clipboard during the failures shows up at the end.
    fakes.clipboard->value = "antes";
    // A failed request, an answer lacking "whatsapp" and one whose address is not https. The
    // second is refused even though only the link was to be copied.
    const Answer respuestas[] = {Answer::json(500, {{"message", "caído"}}), Answer::json({{"enlace", "https://gym/r/1"}}),
                                 Answer::json({{"enlace", "https://gym/r/1"}, {"whatsapp", "http://wa.me/?text=x"}})};
    const QString falla = "No pudimos crear el enlace. Revisá la conexión.";
    for (int i = 0; i < 3; ++i) {
        service.on("POST", "/gimnasio/rutinas/r1/enlace", respuestas[i]);
        click(i == 2 ? "whatsapp" : "copiarEnlace");
        // Messages pile up with the same text, so the count is what tells a new failure from the
        // earlier ones: the third press has to bring it to 3.
        ASSERT_TRUE(test::waitUntil([&] { return messages().count(falla) == i + 1; })) << respuestas[i].body;
    }
    EXPECT_EQ(fakes.clipboard->value, "antes");
    EXPECT_TRUE(fakes.urlLauncher->opened.empty()) << "an http link is not opened";
}

TEST_F(RutinasSocioScreenTest, PrintingAndSavingThePdfUseTheRoutinesFileName) {
    abrirRutina();
    click("imprimir");
    ASSERT_TRUE(test::waitUntil([&] { return fakes.printing->printed.size() == 1; }));
    EXPECT_EQ(fakes.printing->printed[0].name, "Rutina Ana Pérez - Fuerza 3 días.pdf");
    EXPECT_TRUE(fakes.printing->printed[0].pdf.startsWith("%PDF"));
    // The name comes from the signed-in user, whose nombreComercio the fixture sets.
    EXPECT_TRUE(test::pdfText(fakes.printing->printed[0].pdf).join("\n").contains("Gym Centro"));
    click("pdf");
    ASSERT_TRUE(test::waitUntil([&] { return fakes.printing->shared.size() == 1; }));
    EXPECT_EQ(fakes.printing->shared[0].name, "Rutina Ana Pérez - Fuerza 3 días.pdf");
    EXPECT_TRUE(fakes.printing->shared[0].pdf.startsWith("%PDF"));
}

TEST(RutinaScreenArchivo, KeepsNoPathSeparatorsOrControlCharacters) {
    // Separators, reserved characters, tabs and line breaks are dropped, not replaced, and outer
    // spaces are trimmed from both names. Dots stay: "../../etc" loses its two slashes and becomes
    // "....etc".
    const std::pair<const char *, const char *> casos[] = {
        {"Fuerza 3 días", "Rutina Socio 12 - Fuerza 3 días.pdf"},
        {"Piernas/Glúteos: fase 1", "Rutina Socio 12 - PiernasGlúteos fase 1.pdf"},
        {"  a\\b*c?d\"e<f>g|h\ti\n ", "Rutina Socio 12 - abcdefghi.pdf"},
        {"../../etc", "Rutina Socio 12 - ....etc.pdf"},
    };
    for (const auto &[nombre, archivo] : casos) {
        RutinaModel r;
        r.nombre = QString::fromUtf8(nombre);
        EXPECT_EQ(rutina_screen::archivo("  Socio 12 ", r), QString::fromUtf8(archivo)) << nombre;
    }
}

TEST_F(RutinasSocioScreenTest, DeletingAsksThenClosesTheViewAndReloadsTheList) {
    abrirLista();
    // Reads made so far by the list, which stays open beneath the view. The reload after deleting
    // is recognised as one read more than this.
    const size_t lecturas = service.requests("GET", "/gimnasio/socios/s1/rutinas").size();
    open(new RutinaScreen("r1", "s1", "Ana Pérez"));
    ASSERT_TRUE(test::waitUntil([&] { return button("borrar") != nullptr; }));
    service.on("DELETE", "/gimnasio/rutinas/r1", Answer::empty());

    click("borrar");
    ASSERT_TRUE(waitDialog<FormDialog>());
    EXPECT_EQ(dialog<FormDialog>()->titulo()->text(), "¿Borrar esta rutina?");
    clickShown("cancelar");
    ASSERT_TRUE(waitNoDialog());
    // Gives a request sent by mistake the chance to go out; without it, the check that none was
    // made could pass too early.
    test::processEvents();
    EXPECT_TRUE(service.requests("DELETE", "/gimnasio/rutinas/r1").empty()) << "\"Volver\" answers no";

    click("borrar");
    ASSERT_TRUE(waitDialog<FormDialog>());
    clickShown("confirmarBorrar");
    ASSERT_TRUE(waitForTop<RutinasSocioScreen>());
    // Counted over both dialogs: the cancelled one added nothing and the confirmed one sent a
    // single request.
    EXPECT_EQ(service.requests("DELETE", "/gimnasio/rutinas/r1").size(), 1u);
    EXPECT_TRUE(test::waitUntil([&] { return service.requests("GET", "/gimnasio/socios/s1/rutinas").size() > lecturas; }));
}

TEST_F(RutinasSocioScreenTest, AFailedDeleteSaysSoAndKeepsTheView) {
    abrirRutina();
    service.on("DELETE", "/gimnasio/rutinas/r1", Answer::json(403, {{"message", "No tenés permiso para esta acción."}}));
    click("borrar");
    ASSERT_TRUE(waitDialog<FormDialog>());
    clickShown("confirmarBorrar");
    // Here the service's own message is shown after the prefix, unlike a failed list, which keeps
    // to a fixed sentence.
    ASSERT_TRUE(waitForMessage("No se pudo borrar: No tenés permiso para esta acción."));
    EXPECT_NE(top<RutinaScreen>(), nullptr);
}

// Signs in an employee whose permisos list is left empty. It does not share the SetUp above, so
// its test scripts each answer it needs.
class RutinasSinPermisoTest : public test::RutinasPagesDeEmpleado {};

TEST_F(RutinasSinPermisoTest, WithoutTheRightNoNewEditOrDelete) {
    service.on("GET", "/gimnasio/socios/s1/rutinas", Answer::json(OJson::array()));
    service.on("GET", "/gimnasio/rutinas/r1", Answer::json(test::rutinaDeDosDias()));
    service.on("GET", "/gimnasio/ejercicios/e1/imagen", Answer::json(404, {{"message", "no"}}));
    auto *lista = open(new RutinasSocioScreen("s1", "Ana Pérez"));
    ASSERT_TRUE(test::waitUntil([&] { return !lista->pagina()->mensaje().isEmpty(); }));
    // The hint about "Nueva rutina" is left out along with the button it refers to.
    EXPECT_EQ(lista->pagina()->mensaje(), "Todavía no tiene rutina.");
    EXPECT_EQ(button("nuevaRutina"), nullptr);

    auto *vista = open(new RutinaScreen("r1", "s1", "Ana Pérez"));
    // Waiting for a row matters here: before the routine is loaded, missing buttons would prove
    // nothing.
    ASSERT_TRUE(test::waitUntil([&] { return vista->findChild<RutinaFila *>() != nullptr; }));
    EXPECT_EQ(button("editar"), nullptr);
    EXPECT_EQ(button("borrar"), nullptr);
    // Printing only reads the routine, so it remains available without the right to change it.
    EXPECT_NE(button("imprimir"), nullptr);
}
