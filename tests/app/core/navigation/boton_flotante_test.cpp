// Both page frames float their button over a strip the body leaves free: no part of the body
// (a list's rows, a form's last field) lies under it, and a hidden button gives the room back.
#include "core/navigation/app_scaffold.h"
#include "core/navigation/navigator.h"
#include "core/navigation/simple_page.h"
#include "core/theme/app_theme.h"
#include "core/widgets/floating_action_button.h"
#include "app_fixture.h"
#include "signed_in.h"

#include <QLabel>

#include <functional>

namespace boton_flotante_test {

// One way of framing a body and its button, so that the same measurements run on both kinds of
// page.
struct Marco {
    const char *nombre;
    std::function<QWidget *(QWidget *cuerpo, QWidget *boton)> crear;
};

class FloatingButton : public test::AppFixture {
protected:
    std::vector<state::Override> overrides() override { return {test::signedInAs(test::user("Ana"))}; }
    // The navigator goes first, so the pages it holds are destroyed while the fixture is still set
    // up. Left to the member's own destructor, they would go after the base TearDown.
    void TearDown() override {
        navigator.reset();
        test::AppFixture::TearDown();
    }
    std::unique_ptr<Navigator> navigator = std::make_unique<Navigator>();
};

TEST_F(FloatingButton, TheBodyOfEitherFrameEndsAboveItsButton) {
    AppTheme::light().apply(navigator.get());
    const std::vector<Marco> marcos = {
        {"seccion",
         [](QWidget *cuerpo, QWidget *boton) {
             return new AppScaffold(QStringLiteral("Artículos"), cuerpo,
                                    {.section = AppSection::articulos, .floatingActionButton = boton});
         }},
        {"simple",
         [](QWidget *cuerpo, QWidget *boton) {
             auto *page = new SimplePage(QStringLiteral("Rutinas"), cuerpo);
             page->setFloatingActionButton(boton);
             return page;
         }},
    };
    for (const Marco &marco : marcos) {
        for (const bool extendido : {false, true}) {
            SCOPED_TRACE(std::string(marco.nombre) + (extendido ? " extended" : " round"));
            auto *cuerpo = new QLabel(QStringLiteral("filas"));
            auto *boton = extendido ? FloatingActionButton::extendido(QStringLiteral("add"), QStringLiteral("Nueva rutina"))
                                    : new FloatingActionButton(QStringLiteral("add"), QStringLiteral("Nuevo artículo"));
            QWidget *pagina = marco.crear(cuerpo, boton);
            // The previous page goes with this call, which is why each round builds a new body and
            // a new button.
            navigator->replaceAll(pagina);
            for (const QSize tamano : {QSize(800, 600), QSize(1280, 800)}) {
                SCOPED_TRACE(tamano.width());
                navigator->resize(tamano);
                navigator->show();
                test::processEvents();
                // Measured in the page's coordinates, since the two frames may nest the button and
                // the body at different depths.
                const QRect fab(boton->mapTo(pagina, QPoint(0, 0)), boton->size());
                // QRect::right() is left + width - 1, hence the extra 1: in a window 800 wide it
                // is 783, which leaves columns 784 to 799 free, a margin of 16.
                EXPECT_EQ(fab.right(), tamano.width() - 16 - 1);
                EXPECT_EQ(fab.bottom(), tamano.height() - 16 - 1);
                // The first row below the body, not its last one. With a button 56 high in a
                // window 600 high, the button covers rows 528 to 583 and the body must end at 512.
                const int finDelCuerpo = cuerpo->mapTo(pagina, QPoint(0, cuerpo->height())).y();
                EXPECT_EQ(finDelCuerpo, fab.top() - 16) << "the body ends 16 above the button";
            }
            test::grabToPng(navigator.get(), QStringLiteral("boton_flotante_%1_%2")
                                                 .arg(QLatin1String(marco.nombre))
                                                 .arg(extendido ? QStringLiteral("extendido") : QStringLiteral("redondo")));

            // A page that hides its button (a user who may not use it) gets the whole height.
            boton->hide();
            test::processEvents();
            EXPECT_EQ(cuerpo->mapTo(pagina, QPoint(0, cuerpo->height())).y(), pagina->height());
            boton->show();
            test::processEvents();
            // The 32 is the margin of 16 below the button plus the gap of 16 above it. Showing the
            // button again must take the strip back without a resize.
            EXPECT_EQ(cuerpo->mapTo(pagina, QPoint(0, cuerpo->height())).y(),
                      pagina->height() - boton->height() - 32);
        }
    }
}

} // namespace boton_flotante_test
