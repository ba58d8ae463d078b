// The busy look of a writing button: a text button and an icon-only one, each off while busy,
// the spinner in place of what they show, and back as they were once it ends.
#include "core/widgets/boton_ocupado.h"

#include "app_fixture.h"
#include "run_sync.h"
#include "screenshot.h"

#include "core/theme/app_theme.h"
#include "core/theme/palette.h"
#include "core/widgets/busy_spinner.h"
#include "core/widgets/icon_button.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoroSignal>

#include <stdexcept>

namespace boton_ocupado_test {

using BotonOcupadoTest = test::AppFixture;

// Pixels of `area` in `image` near `color`.
int pixelesDe(const QImage &image, const QRect &area, const QColor &color) {
    int n = 0;
    // The bottom and right of a QRect are its last pixels, not one past them, so both loops
    // include them.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // All three channels must be less than 24 away. For white that takes 232 to 255 and
            // leaves out 231, so slightly blended edge pixels still count.
            if (qAbs(c.red() - color.red()) < 24 && qAbs(c.green() - color.green()) < 24 &&
                qAbs(c.blue() - color.blue()) < 24)
                ++n;
        }
    return n;
}

// Fails once `disparo` fires.
async::Task<void> fallaAlDisparar(QTimer *disparo) {
    // The task stays pending until the caller starts the timer, so the test decides how long the
    // button is busy and when the failure arrives.
    co_await qCoro(disparo, &QTimer::timeout);
    throw std::runtime_error("rechazada");
}

// A title row (white icons on indigo) and a page with a filled and an outlined text button.
struct Escena {
    // The layouts give the buttons and the row to this widget, which deletes them when the scene
    // goes out of scope.
    QWidget pagina;
    QWidget *barra = new QWidget;
    IconButton *menu = new IconButton(QStringLiteral("more_vert"), Qt::white, QStringLiteral("Más opciones"));
    IconButton *borrar = new IconButton(QStringLiteral("delete"), palette::ink, QStringLiteral("Borrar"));
    QPushButton *cobrar = new QPushButton(QStringLiteral("Registrar pago"));
    QPushButton *mover = new QPushButton(QStringLiteral("Registrar movimiento"));

    Escena() {
        AppTheme::light().apply(&pagina);
        // A plain child widget does not paint its window colour unless asked to, and white icons
        // need the indigo behind them.
        barra->setAutoFillBackground(true);
        QPalette fondo = barra->palette();
        fondo.setColor(QPalette::Window, palette::primary);
        barra->setPalette(fondo);
        auto *fila = new QHBoxLayout(barra);
        fila->addStretch(1);
        fila->addWidget(menu);
        cobrar->setProperty("variant", QStringLiteral("filled"));
        mover->setProperty("variant", QStringLiteral("outlined"));
        auto *v = new QVBoxLayout(&pagina);
        v->addWidget(barra);
        auto *fila2 = new QHBoxLayout;
        fila2->addWidget(borrar);
        fila2->addStretch(1);
        v->addLayout(fila2);
        v->addWidget(cobrar);
        v->addWidget(mover);
        pagina.resize(360, 260);
        pagina.show();
        // Positions and sizes are final only after this, and the tests map and grab straight away.
        test::processEvents();
    }
};

TEST_F(BotonOcupadoTest, ABusyIconButtonShowsItsSpinnerInPlaceOfTheIconAtItsSizeAndColour) {
    Escena e;
    // The grab is of the whole page, so the button's rectangle is moved into page coordinates.
    const QRect zona(e.menu->mapTo(&e.pagina, QPoint(0, 0)), e.menu->size());
    const int blancosAntes = pixelesDe(e.pagina.grab().toImage(), zona, Qt::white);
    // Without a visible glyph to begin with, the later comparisons of white pixels would prove
    // nothing.
    ASSERT_GT(blancosAntes, 20) << "the glyph shows in white";

    // The base type is spelled out because the list mixes two kinds of button pointer, from which
    // no common type is deduced.
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{e.menu, e.borrar, e.cobrar, e.mover})
        boton_ocupado::poner(b, true);
    test::processEvents();
    test::grabToPng(&e.pagina, QStringLiteral("boton_ocupado_icono_y_texto"));
    for (QPushButton *b : {e.cobrar, e.mover}) {
        auto *spinner = b->findChild<BusySpinner *>(QStringLiteral("ocupado"));
        ASSERT_NE(spinner, nullptr);
        EXPECT_TRUE(b->text().isEmpty());
        EXPECT_EQ(spinner->geometry().center(), b->rect().center());
    }

    for (IconButton *b : {e.menu, e.borrar}) {
        auto *spinner = b->findChild<BusySpinner *>(QStringLiteral("ocupado"));
        ASSERT_NE(spinner, nullptr);
        EXPECT_TRUE(spinner->isVisible());
        EXPECT_GE(spinner->width(), 20) << "as large as the icon it stands for";
        EXPECT_EQ(spinner->geometry().center(), b->rect().center());
        EXPECT_FALSE(b->isEnabled());
    }
    // The white glyph is gone and the white spinner stands where it was: white on indigo still,
    // never an indigo spinner lost on the indigo row.
    const QImage ocupada = e.pagina.grab().toImage();
    const int blancosOcupado = pixelesDe(ocupada, zona, Qt::white);
    // Enough white shows that the spinner took the icon's colour, and a count unlike the first
    // shows that the glyph is not simply still there.
    EXPECT_GT(blancosOcupado, 10);
    EXPECT_NE(blancosOcupado, blancosAntes);

    for (IconButton *b : {e.menu, e.borrar}) boton_ocupado::poner(b, false);
    test::processEvents();
    // The spinner must be gone from the button's children, not just hidden, or busy spells would
    // pile them up.
    EXPECT_EQ(e.menu->findChild<BusySpinner *>(), nullptr);
    EXPECT_TRUE(e.menu->isEnabled());
    EXPECT_EQ(pixelesDe(e.pagina.grab().toImage(), zona, Qt::white), blancosAntes) << "the glyph is back";
}

TEST_F(BotonOcupadoTest, ABusyButtonRefusesPressesAndComesBackAsItWasWhenItsTaskEnds) {
    Escena e;
    for (QAbstractButton *b : std::initializer_list<QAbstractButton *>{e.menu, e.cobrar}) {
        SCOPED_TRACE((b->accessibleName() + b->text()).toStdString());
        // Text and width are taken before the button turns busy, to compare with during and after.
        const QString texto = b->text();
        const int ancho = b->width();
        QSignalSpy pulsado(b, &QAbstractButton::clicked);
        QTimer disparo;
        disparo.setSingleShot(true);
        int fallas = 0;
        // The timer is held by reference, which works because the wait below ends the task before
        // this round's timer goes out of scope.
        const auto tarea = [&disparo] { return fallaAlDisparar(&disparo); };
        // The handler counts only calls that carry an error, so a count of 1 means that the
        // failure was reported exactly once.
        ASSERT_TRUE(boton_ocupado::mientras(b, tarea, [&](std::exception_ptr error) { fallas += error ? 1 : 0; }));
        test::processEvents();
        EXPECT_TRUE(boton_ocupado::esta(b));
        EXPECT_FALSE(boton_ocupado::mientras(b, tarea)) << "a second start while busy does nothing";
        // The timer has not been started yet, so the button is certainly still busy when this
        // click comes.
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(pulsado.count(), 0);
        EXPECT_EQ(b->width(), ancho) << "keeps its width";

        // Zero milliseconds still means the next turn of the event loop, so the failure arrives
        // inside the wait and not here.
        disparo.start(0);
        ASSERT_TRUE(test::waitUntil([&] { return !boton_ocupado::esta(b); }));
        EXPECT_EQ(fallas, 1);
        EXPECT_TRUE(b->isEnabled());
        EXPECT_EQ(b->text(), texto);
        // A total of 1 shows that the button works again and that the press refused earlier was
        // dropped, not kept for later.
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(pulsado.count(), 1);
    }
}

} // namespace boton_ocupado_test
