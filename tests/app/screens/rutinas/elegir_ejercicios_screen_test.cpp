// The exercise chooser: accent-free search, group chips, ordered selection across filters,
// and the own-exercise dialog with its optional picture.
#include "screens/rutinas/elegir_ejercicios_screen.h"
#include "screens/rutinas/nuevo_ejercicio_dialog.h"
#include "screens/rutinas/tarjeta_de_ejercicio.h"

#include "app/screens/rutinas/rutinas_pages_fixture.h"
#include "core/widgets/chips_de_eleccion.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QPushButton>

using test::Answer;
using test::OJson;

namespace elegir_test {

// Checks the exercise chooser from the inside out: first the matching function alone, then the
// screen with two own exercises ahead of the catalogue, then the dialog that creates an own
// exercise. The helpers here turn cards and selections into lists of strings, so one comparison
// covers both content and order. The fixture registers the service's answers before the screen
// opens, and abrir waits for the full set of cards before a test taps or filters. Taps work on the
// cards now shown, while the selection is kept apart from the filter and is what the screen hands
// back when it closes.
QStringList nombres(ElegirEjerciciosScreen *s) {
    QStringList out;
    for (auto *t : s->tarjetas()) out << t->ejercicio().nombre;
    return out;
}

// The key tells the two sources apart: an own exercise gives "propio:" and its id, as in
// "propio:e2", and a catalogue one gives its bare code, as in "plank".
QStringList claves(const std::vector<EjercicioElegido> &v) {
    QStringList out;
    for (const auto &e : v) out << e.clave();
    return out;
}

// Builds a real PNG in memory, with no file on disk. It serves both as the picture the service
// returns and as the file picked in the dialog.
QByteArray png() {
    QImage i(40, 30, QImage::Format_RGB32);
    i.fill(QColor(0x3D, 0x4F, 0xA8));
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    i.save(&b, "PNG");
    return bytes;
}

} // namespace elegir_test

TEST(ElegirEjercicios, SearchFoldsCaseAndAccentsAndLooksAtTheNameOnly) {
    using elegir_ejercicios_screen::coincide;
    using elegir_ejercicios_screen::sinAcentos;
    EXPECT_EQ(sinAcentos("Jalón"), "jalon");
    EXPECT_EQ(sinAcentos("CUÁDRICEPS Ñandú Pingüino"), "cuadriceps nandu pinguino");
    const std::optional<QString> pecho("Pecho");
    struct Caso {
        const char *nombre;
        std::optional<QString> grupo;
        const char *busqueda;
        std::optional<QString> filtro;
        bool resultado;
    };
    // The fields are name, group, search and group filter, and both search and filter must match.
    // The search is trimmed and folded like the name, so "  jalon " finds "Jalón al pecho". An
    // empty search matches any name. An exercise without a group passes only when no group filter
    // is set, and "espalda" does not find Remo because the group is not searched.
    const Caso casos[] = {{"Jalón al pecho", "Espalda", "  jalon ", std::nullopt, true},
                          {"Sillón de cuádriceps", "Piernas", "CUÁDRICEPS", std::nullopt, true},
                          {"Press plano", pecho, "", pecho, true},
                          {"Press plano", pecho, "press", QString("Hombros"), false},
                          {"Circuito", std::nullopt, "", pecho, false},
                          {"Circuito", std::nullopt, "", std::nullopt, true},
                          {"Remo", "Espalda", "espalda", std::nullopt, false}};
    for (const Caso &c : casos)
        EXPECT_EQ(coincide(c.nombre, c.grupo, c.busqueda, c.filtro), c.resultado) << c.nombre << " / " << c.busqueda;
}

class ElegirEjerciciosTest : public test::RutinasPagesFixture {
protected:
    void SetUp() override {
        test::RutinasPagesFixture::SetUp();
        // The two own exercises differ on purpose: e1 has a group and no picture, e2 has a picture
        // and no group. The missing fields also check that both are optional.
        service.on("GET", "/gimnasio/ejercicios",
                   Answer::json(OJson::array({{{"id", "e1"}, {"nombre", "Puente con banda"}, {"grupo", "Glúteos"}},
                                              {{"id", "e2"}, {"nombre", "Circuito"}, {"tiene_imagen", true}}})));
        service.on("GET", "/gimnasio/ejercicios/e2/imagen", Answer::text(200, elegir_test::png().toStdString(), "image/png"));
    }
    ElegirEjerciciosScreen *abrir() {
        auto *s = open(new ElegirEjerciciosScreen(2));
        // 88 is the 2 own exercises plus 86 from the catalogue. Waiting for the whole count makes
        // sure the own ones have arrived from the service, so a change in the size of the
        // catalogue has to be carried over here and to the same wait further down.
        EXPECT_TRUE(test::waitUntil([&] { return s->tarjetas().size() == 88; }));
        return s;
    }
    void filtrar(ElegirEjerciciosScreen *s, const QString &grupo) {
        QTest::mouseClick(s->findChild<ChipsDeEleccion *>("grupos")->chip(grupo), Qt::LeftButton);
    }
    // Finds the card by name among those shown, so an exercise hidden by the current filter cannot
    // be tapped. It returns straight after the click, before the loop could go on over cards the
    // click may have changed. A missing name is recorded as a failure, but the test goes on.
    void tocar(ElegirEjerciciosScreen *s, const QString &nombre) {
        for (auto *t : s->tarjetas())
            if (t->ejercicio().nombre == nombre) return QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(20, 20));
        ADD_FAILURE() << "no card " << nombre.toStdString();
    }
};

TEST_F(ElegirEjerciciosTest, OwnExercisesFirstThenTheCatalogueFilteredBySearchAndGroup) {
    auto *s = abrir();
    EXPECT_EQ(elegir_test::nombres(s).mid(0, 3), (QStringList{"Puente con banda", "Circuito", "Press de banca plano con barra"}));
    test::grabToPng(nav.get(), "elegir_ejercicios");

    type("buscar", "jalon");
    EXPECT_EQ(elegir_test::nombres(s), (QStringList{"Jalón al pecho", "Jalón al pecho agarre cerrado"}));
    // Search and group narrow the list together: only the presses of the shoulder group remain.
    type("buscar", "press");
    filtrar(s, "Hombros");
    EXPECT_EQ(elegir_test::nombres(s),
              (QStringList{"Press militar con barra", "Press de hombros con mancuernas", "Press de hombros en máquina"}));
    // With the search empty the group alone decides. The own exercise of that group comes in with
    // the catalogue's, and still stands first.
    type("buscar", "");
    filtrar(s, "Glúteos");
    EXPECT_EQ(elegir_test::nombres(s),
              (QStringList{"Puente con banda", "Hip thrust con barra", "Puente de glúteos con barra", "Puente de glúteos",
                           "Patada de glúteo", "Buenos días con barra"}));
    filtrar(s, "Glúteos");
    EXPECT_TRUE(s->findChild<ChipsDeEleccion *>("grupos")->chip("Glúteos")->isChecked()) << "choosing it again keeps it";
    type("buscar", "zzz");
    EXPECT_TRUE(s->tarjetas().empty());
    EXPECT_TRUE(s->findChild<QWidget *>("sinResultados")->isVisible());
}

TEST_F(ElegirEjerciciosTest, SelectionKeepsItsOrderAcrossFiltersAndClosesWithIt) {
    auto *s = abrir();
    EXPECT_EQ(button("agregar"), nullptr) << "nothing selected yet";
    // Circuito has no group, so the Cardio filter hides it, yet it still counts in "Agregar 3".
    // Tapping Cinta a second time takes it out, and the other two keep the order in which they
    // were tapped.
    tocar(s, "Circuito");
    filtrar(s, "Cardio");
    tocar(s, "Cinta");
    tocar(s, "Remo ergómetro");
    EXPECT_EQ(button("agregar")->text(), "Agregar 3");
    tocar(s, "Cinta");
    EXPECT_EQ(button("agregar")->text(), "Agregar 2");
    EXPECT_EQ(elegir_test::claves(s->seleccion()), (QStringList{"propio:e2", "rowing_stationary"}));
    // Goes over the cards shown under Cardio: only Remo ergómetro may be marked, so Cinta must
    // have lost its mark.
    for (auto *t : s->tarjetas())
        EXPECT_EQ(t->seleccionada(), t->ejercicio().nombre == "Remo ergómetro") << t->ejercicio().nombre.toStdString();
    test::grabToPng(nav.get(), "elegir_ejercicios_seleccion");

    QVariant resultado;
    auto *otro = new ElegirEjerciciosScreen(1);
    // The callback receives the selection when the chooser closes. It writes to resultado by
    // reference, and an invalid QVariant there means that nothing has come back yet.
    navigation::pushConResultado(pages(), otro, pages(), [&](const QVariant &r) { resultado = r; });
    ASSERT_TRUE(waitForTop<ElegirEjerciciosScreen>());
    EXPECT_TRUE(test::waitUntil([&] { return otro->tarjetas().size() == 88; }));
    tocar(otro, "Dominadas");
    tocar(otro, "Dominadas");
    EXPECT_EQ(button("agregar"), nullptr) << "at zero the button goes";
    tocar(otro, "Circuito");
    tocar(otro, "Plancha");
    click("agregar");
    ASSERT_TRUE(test::waitUntil([&] { return resultado.isValid(); }));
    const auto elegidos = resultado.value<std::vector<EjercicioElegido>>();
    ASSERT_EQ(elegidos.size(), 2u);
    // An own exercise is identified by ejercicioId and a catalogue one by codigo. The two differ
    // in tieneImagen as well: it follows the service for the own exercise and is false for the
    // catalogue one.
    EXPECT_EQ(elegidos[0].ejercicioId, std::optional<QString>("e2"));
    EXPECT_TRUE(elegidos[0].tieneImagen);
    EXPECT_EQ(elegidos[1].codigo, std::optional<QString>("plank"));
    EXPECT_EQ(elegidos[1].grupo, std::optional<QString>("Abdominales"));
    EXPECT_FALSE(elegidos[1].tieneImagen);
}

TEST_F(ElegirEjerciciosTest, ANewOwnExerciseIsSelectedAtOnce) {
    auto *s = abrir();
    // Something is selected beforehand, so that the final check can show the new exercise being
    // added after it and not replacing it.
    tocar(s, "Plancha");
    click("propio");
    ASSERT_TRUE(waitDialog<NuevoEjercicioDialog>());
    auto *d = dialog<NuevoEjercicioDialog>();
    EXPECT_EQ(d->findChild<QComboBox *>("grupo")->currentIndex(), -1);

    clickShown("guardar");
    EXPECT_EQ(d->findChild<QLabel *>("error")->text(), "Poné el nombre del ejercicio.");
    EXPECT_TRUE(service.requests("POST", "/gimnasio/ejercicios").empty());

    // Only one file is queued, so the first click on elegirFoto takes it and the second finds
    // none, which is how a cancelled file dialog is played here.
    fakes.fileDialogs->nextOpen.push_back(platform::PickedFile{"banda.png", elegir_test::png()});
    clickShown("elegirFoto");
    ASSERT_TRUE(test::waitUntil([&] {
        auto *foto = d->findChild<QLabel *>("foto");
        return foto && foto->isVisible();
    }));
    EXPECT_EQ(d->findChild<QPushButton *>("elegirFoto")->text(), "Cambiar foto");
    clickShown("elegirFoto"); // cancelled: the picture stays
    test::processEvents();
    EXPECT_TRUE(d->findChild<QLabel *>("foto")->isVisible());
    typeShown("nombre", "Remo con banda");
    d->findChild<QComboBox *>("grupo")->setCurrentText("Espalda");
    test::grabToPng(d, "nuevo_ejercicio_dialog");

    // A refusal that carries a message shows that text and leaves the dialog open, so the same
    // data can be sent again below.
    service.on("POST", "/gimnasio/ejercicios", Answer::json(422, {{"message", "Ya existe."}}));
    clickShown("guardar");
    ASSERT_TRUE(test::waitUntil([&] {
        auto *error = d->findChild<QLabel *>("error");
        return error && error->text() == "Ya existe.";
    }));
    EXPECT_TRUE(d->isVisible());

    service.on("POST", "/gimnasio/ejercicios",
               Answer::json(201, {{"id", "e9"}, {"nombre", "Remo con banda"}, {"grupo", "Espalda"}, {"tiene_imagen", true}}));
    // Counted before the save, because the scripted list stays the same and only a higher number
    // of reads can show that it was fetched again.
    const size_t lecturas = service.requests("GET", "/gimnasio/ejercicios").size();
    clickShown("guardar");
    ASSERT_TRUE(waitNoDialog());
    // The refused attempt also made a POST, so back() picks the second one. The parts go in a
    // fixed order: name, group, picture.
    const auto partes = service.requests("POST", "/gimnasio/ejercicios").back().parts;
    ASSERT_EQ(partes.size(), 3u);
    EXPECT_EQ(partes[0].content, "Remo con banda");
    EXPECT_EQ(partes[1].content, "Espalda");
    EXPECT_EQ(partes[2].filename, "banda.png");
    EXPECT_EQ(elegir_test::claves(s->seleccion()), (QStringList{"plank", "propio:e9"}));
    EXPECT_TRUE(test::waitUntil([&] { return service.requests("GET", "/gimnasio/ejercicios").size() > lecturas; }))
        << "the own exercises are asked for again";
}

TEST_F(ElegirEjerciciosTest, TheDialogSendsNoPictureWhenNoneWasPicked) {
    abrir();
    click("propio");
    ASSERT_TRUE(waitDialog<NuevoEjercicioDialog>());
    // The body is a plain JSON string with no message field, so the dialog falls back to its own
    // text.
    service.on("POST", "/gimnasio/ejercicios", Answer::json(500, "caído"));
    typeShown("nombre", "Circuito 2");
    clickShown("guardar");
    auto *d = dialog<NuevoEjercicioDialog>();
    ASSERT_TRUE(test::waitUntil([&] {
        auto *error = d ? d->findChild<QLabel *>("error") : nullptr;
        return error && error->text() == "No pudimos guardarlo.";
    }));
    const auto partes = service.requests("POST", "/gimnasio/ejercicios").back().parts;
    // With no group chosen and no picture picked, both parts are left out altogether and not sent
    // empty.
    ASSERT_EQ(partes.size(), 1u);
    EXPECT_EQ(partes[0].name, "nombre");
}
