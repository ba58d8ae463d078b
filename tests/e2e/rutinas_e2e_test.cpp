// End to end: a member's routines against the stand-in. The seeded routine lists; a routine of
// two days is built from catalogue exercises and the gym's own one, reordered, saved, viewed,
// printed and deleted, and the service keeps exactly what the editor sent.
#include "app_en_standin.h"

#include "app/screens/rutinas/rutinas_pages_fixture.h"

#include "core/widgets/form_dialog.h"
#include "screens/rutinas/elegir_ejercicios_screen.h"
#include "screens/rutinas/rutina_fila.h"
#include "screens/rutinas/rutina_form_screen.h"
#include "screens/rutinas/rutina_item_card.h"
#include "screens/rutinas/rutina_screen.h"
#include "screens/rutinas/rutinas_socio_screen.h"
#include "screens/rutinas/tarjeta_de_ejercicio.h"
#include "pdf_reader.h"

namespace e2e {

// Builds a routine through the editor and checks it in three places: the rows of the view, the
// JSON the service stored and the text of the printed PDF. The member is looked up first, because
// the test needs one who already has routines. Their number at the start is the baseline: the list
// must show it, saving must raise it by one and deleting must bring it back. The exercise helper
// starts and ends on the form, so it can be used once for each day.
class RutinasEndToEnd : public AppEnStandin<test::RutinasPagesFixture> {
protected:
    // A member that has routines: id and name.
    std::pair<QString, QString> socioConRutinas() {
        // Goes through at most ten pages and stops earlier at last_page. The first member with a
        // routine wins; with none, both strings come back empty and the caller's assertion reports
        // it.
        for (int pagina = 1; pagina <= 10; ++pagina) {
            const auto lista = standin.get("/gimnasio/socios?page=" + std::to_string(pagina));
            for (const auto &s : lista.at("data"))
                if (!standin.get("/gimnasio/socios/" + s.at("id").get<std::string>() + "/rutinas").empty())
                    return {QString::fromStdString(s.at("id")), QString::fromStdString(s.at("nombre"))};
            if (pagina >= lista.at("last_page").get<int>()) break;
        }
        return {};
    }
    void elegir(const QStringList &nombres) {
        click(QStringLiteral("agregarEjercicios"));
        ASSERT_TRUE(waitForTop<ElegirEjerciciosScreen>());
        auto *chooser = top<ElegirEjerciciosScreen>();
        // Names are looked up only once more than 86 cards are there; searching sooner could miss
        // an exercise that arrives later.
        ASSERT_TRUE(test::waitUntil([&] { return chooser->tarjetas().size() > 86; })) << "the own exercises arrive";
        for (const QString &n : nombres) {
            TarjetaDeEjercicio *t = nullptr;
            for (auto *c : chooser->tarjetas())
                if (c->ejercicio().nombre == n) t = c;
            // A name without a card ends the helper here, before the click would use a null
            // pointer.
            ASSERT_NE(t, nullptr) << n.toStdString();
            QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(20, 20));
        }
        click(QStringLiteral("agregar"));
        ASSERT_TRUE(waitForTop<RutinaFormScreen>());
        // Lets pending events run, so the form has handled the choice before the caller looks for
        // its cards.
        test::processEvents();
    }
};

TEST_F(RutinasEndToEnd, ARoutineIsBuiltSavedPrintedAndDeleted) {
    iniciarSesion();
    const auto [socioId, nombre] = socioConRutinas();
    ASSERT_FALSE(socioId.isEmpty()) << "the demo business has routines";
    const size_t antes = standin.get("/gimnasio/socios/" + socioId.toStdString() + "/rutinas").size();

    // The pointer is used again at the end: this page stays in the stack under the form and the
    // view, and comes back on top after the deletion.
    auto *lista = new RutinasSocioScreen(socioId, nombre);
    pages()->push(lista);
    ASSERT_TRUE(test::waitUntil([&] { return lista->findChildren<ListTile *>("rutina").size() == int(antes); }, 10s));

    click(QStringLiteral("nuevaRutina"));
    ASSERT_TRUE(waitForTop<RutinaFormScreen>());
    elegir({QStringLiteral("Sentadilla con barra"), QStringLiteral("Circuito funcional")});
    auto cards = top<RutinaFormScreen>()->findChildren<RutinaItemCard *>();
    ASSERT_EQ(cards.size(), 2);
    // The cards were collected before the move and are used after it, so cards[0] is still the
    // squat although it is now second. This relies on reordering keeping the same widgets.
    QTest::mouseClick(cards[1]->findChild<QAbstractButton *>("subir"), Qt::LeftButton);
    QTest::keyClicks(cards[0]->findChild<AppTextField *>("series")->lineEdit(), "4"); // the squat, now second
    click(QStringLiteral("otroDia"));
    // The button to remove a day shows that the second day exists; the next exercise chosen goes
    // into it.
    ASSERT_TRUE(test::waitUntil([&] { return button(QStringLiteral("quitarDia")) != nullptr; }));
    elegir({QStringLiteral("Dominadas")});
    type(QStringLiteral("nombre"), QStringLiteral("Prueba dos días"));
    click(QStringLiteral("guardar"));

    // The view can be on top before its routine has loaded, so a first row is awaited too.
    ASSERT_TRUE(test::waitUntil([&] { return top<RutinaScreen>() && top<RutinaScreen>()->findChild<RutinaFila *>(); }, 10s));
    auto *vista = top<RutinaScreen>();
    QStringList filas;
    for (auto *f : vista->findChildren<RutinaFila *>()) filas << f->findChild<QLabel *>("nombre")->text();
    // The rows of both days come in one sequence: the two of the first in their new order, then
    // the one of the second.
    EXPECT_EQ(filas, (QStringList{"Circuito funcional", "Sentadilla con barra", "Dominadas"}));
    const auto guardadas = standin.get("/gimnasio/socios/" + socioId.toStdString() + "/rutinas");
    ASSERT_EQ(guardadas.size(), antes + 1);
    // The service lists the newest routine first, so index 0 is the one just saved.
    const auto &items = guardadas.at(0).at("items");
    EXPECT_TRUE(items.at(0).at("ejercicio_id").is_string());
    // The 4 was typed after the move and must have stayed with the squat, now at index 1.
    EXPECT_EQ(items.at(1).at("series"), 4);
    // Days count from 1, so the exercise added after the new day carries a 2.
    EXPECT_EQ(items.at(2).at("dia"), 2);

    click(QStringLiteral("imprimir"));
    ASSERT_TRUE(test::waitUntil([&] { return fakes.printing->printed.size() == 1; }, 10s));
    const QString texto = test::pdfText(fakes.printing->printed[0].pdf).join("");
    EXPECT_TRUE(texto.contains("Gimnasio Aconcagua"));
    EXPECT_TRUE(texto.contains("Día 2"));

    click(QStringLiteral("borrar"));
    ASSERT_TRUE(waitDialog<FormDialog>());
    clickShown(QStringLiteral("confirmarBorrar"));
    ASSERT_TRUE(waitForTop<RutinasSocioScreen>());
    // The list page is the same object as at the start, so it must have dropped the deleted
    // routine without being opened again.
    EXPECT_TRUE(test::waitUntil([&] { return lista->findChildren<ListTile *>("rutina").size() == int(antes); }, 10s));
    EXPECT_EQ(standin.get("/gimnasio/socios/" + socioId.toStdString() + "/rutinas").size(), antes);
}

} // namespace e2e
