/*
 * Shows short messages at the bottom of a window and steps through their lifetimes with fake
 * timers. snack_bar::show finds the window from any widget inside it and passes the message to
 * that window's single host, which shows one at a time and keeps the rest in a queue. Time moves
 * only through timers.advance, so the tests can stop a millisecond before a message ends. They
 * also cover the action button, dialogs, and a window deleted while a message is up.
 */
#include "core/widgets/snack_bar.h"

#include "app_fixture.h"
#include "screenshot.h"
#include "fake_timers.h"
#include "core/theme/palette.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

using namespace std::chrono_literals;

class SnackBarTest : public test::AppFixture {
protected:
    // Must stay above scope, which takes a reference to it: members are built in this order and
    // destroyed in reverse.
    test::FakeTimers timers;
    test::FakeTimersScope scope{timers};
};

TEST_F(SnackBarTest, OneMessageAtATimeForItsDurationThenTheNext) {
    QWidget window;
    auto *inner = new QWidget(&window);
    auto *deeper = new QWidget(inner);
    window.resize(600, 400);
    window.show();

    snack_bar::show(deeper, QStringLiteral("No se pudo guardar: sin conexión"));
    snack_bar::Host *host = snack_bar::hostOf(&window);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host, snack_bar::hostOf(inner));
    EXPECT_TRUE(host->isVisible());
    EXPECT_EQ(host->currentText(), QStringLiteral("No se pudo guardar: sin conexión"));
    EXPECT_EQ(timers.pending(), std::vector<std::chrono::milliseconds>{4000ms}) << "4 s by default";

    // The 1500 ms start when this message appears and not now. It comes up at 4000 ms and leaves
    // at 5500 ms.
    snack_bar::show(inner, QStringLiteral("Guardado"), 1500ms);
    EXPECT_EQ(host->currentText(), QStringLiteral("No se pudo guardar: sin conexión")) << "the first stays";
    EXPECT_EQ(host->waiting(), QStringList{QStringLiteral("Guardado")});

    timers.advance(3999ms);
    EXPECT_EQ(host->currentText(), QStringLiteral("No se pudo guardar: sin conexión"));
    timers.advance(1ms);
    EXPECT_EQ(host->currentText(), QStringLiteral("Guardado"));
    EXPECT_TRUE(host->waiting().isEmpty());
    timers.advance(1499ms);
    EXPECT_TRUE(host->isVisible());
    timers.advance(1ms);
    EXPECT_FALSE(host->isVisible());
    EXPECT_TRUE(host->currentText().isEmpty());
    EXPECT_TRUE(timers.pending().empty());

    snack_bar::show(&window, QStringLiteral("Otra vez"));
    EXPECT_EQ(snack_bar::hostOf(&window), host) << "one host per window";
    EXPECT_TRUE(host->isVisible());
}

TEST_F(SnackBarTest, FloatsAtTheBottomAboveLaterPagesAsPlainText) {
    QWidget window;
    window.resize(700, 500);
    window.show();
    snack_bar::show(&window, QStringLiteral("<b>Cliente</b> & socio"));
    auto *host = snack_bar::hostOf(&window);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->geometry().left(), 15);
    // right() and bottom() name the last pixel inside, hence the - 1: the right edge is 684 and
    // the bottom 489.
    EXPECT_EQ(host->geometry().right(), 700 - 15 - 1);
    EXPECT_EQ(host->geometry().bottom(), 500 - 10 - 1);
    EXPECT_GE(host->height(), 48);
    auto *label = host->findChild<QLabel *>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), QStringLiteral("<b>Cliente</b> & socio"));

    // A page added afterwards does not cover the message; a resize keeps it at the bottom.
    auto *page = new QWidget(&window);
    page->setGeometry(0, 0, 700, 500);
    page->show();
    test::processEvents();
    // childAt gives the topmost child at that point, so it would answer page if the message were
    // covered.
    EXPECT_EQ(window.childAt(host->geometry().center()), label);
    window.resize(400, 300);
    test::processEvents();
    EXPECT_EQ(host->geometry(), QRect(15, 300 - 10 - host->height(), 400 - 30, host->height()));

    const QImage shot = window.grab().toImage();
    EXPECT_EQ(shot.pixelColor(host->geometry().left() + 4, host->geometry().center().y()), palette::ink);
}

TEST_F(SnackBarTest, AnActionShowsAsAButtonBesideTheTextRunsOnceAndEndsItsMessage) {
    QWidget window;
    window.resize(600, 400);
    window.show();
    int tocadas = 0;
    snack_bar::show(&window, QStringLiteral("Hay un servicio de Ana Gómez cobrado con tarjeta sin asignar"), 8s,
                    {QStringLiteral("Asignar"), [&] { ++tocadas; }});
    snack_bar::show(&window, QStringLiteral("Sin acción"));
    // Adds 10 where the first action adds 1, so the total tells which of them ran.
    snack_bar::show(&window, QStringLiteral("Se vence"), 2s, {QStringLiteral("Ver"), [&] { tocadas += 10; }});
    auto *host = snack_bar::hostOf(&window);
    ASSERT_NE(host, nullptr);
    QPushButton *boton = host->accion();
    ASSERT_TRUE(boton->isVisible());
    EXPECT_EQ(boton->text(), QStringLiteral("Asignar"));
    auto *label = host->findChild<QLabel *>();
    EXPECT_LT(label->geometry().right(), boton->geometry().left()) << "the text leaves the button its room";
    EXPECT_LE(boton->geometry().right(), host->width());
    test::grabToPng(&window, QStringLiteral("snack_bar_con_accion"));

    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_EQ(tocadas, 1);
    EXPECT_EQ(host->currentText(), QStringLiteral("Sin acción")) << "the action ended its message";
    EXPECT_FALSE(host->accion()->isVisible());
    // click() works on a hidden button too, so an action left over from the first message would
    // run here.
    host->accion()->click();
    EXPECT_EQ(tocadas, 1) << "the earlier action went with its message";

    // "Sin acción" has the default 4 s, counted from the click that brought it up.
    timers.advance(4s);
    EXPECT_EQ(host->currentText(), QStringLiteral("Se vence"));
    EXPECT_TRUE(host->accion()->isVisible());
    timers.advance(2s);
    EXPECT_FALSE(host->isVisible());
    // Had the last message run its action on expiring, the total would be 11.
    EXPECT_EQ(tocadas, 1) << "a message that runs out does not act";
}

TEST_F(SnackBarTest, DialogMessagesOutliveTheDialogAndAClosedWindowCancelsItsTimer) {
    auto *window = new QWidget;
    window->resize(500, 400);
    window->show();
    auto *dialog = new QDialog(window);
    auto *field = new QWidget(dialog);
    snack_bar::show(field, QStringLiteral("Socio creado"));
    // The message was shown from inside the dialog, but its host belongs to the parent window, so
    // it survives this.
    delete dialog;
    auto *host = snack_bar::hostOf(window);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->currentText(), QStringLiteral("Socio creado"));

    snack_bar::show(window, QStringLiteral("En espera"));
    // Deletes the host with one message showing and one waiting. host must not be used after this,
    // and a timer still holding it would reach freed memory in the advance below.
    delete window;
    EXPECT_NO_FATAL_FAILURE(timers.advance(10s));
    // With no widget there is no window to show in, and the call just has to return.
    snack_bar::show(nullptr, QStringLiteral("sin ventana"));
}

} // namespace
