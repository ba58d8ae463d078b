#pragma once

// A writing button pressed twice while its request runs (the service holds the answer): one
// request goes, the button shows it is busy and refuses the second press, by mouse or by Enter;
// once answered it is usable again after a failure, and after a success the page has moved on
// or the button is usable again. Busy is the spinner of the shared helper, a main button's own
// spinner, or a save button reading "Guardando...". A button of a dialog that stays open while
// its request runs (`enDialogo`) is pressed again there, and no other dialog opens.
//   class MiTest : public test::ConDosPulsaciones<test::PagesFixture> { ... };
//   dosPulsacionesDeCada(casos());

#include "compuerta_por_turnos.h"
#include "fake_service.h"
#include "run_sync.h"
#include "screenshot.h"

#include "core/navigation/navigator.h"
#include "core/widgets/boton_ocupado.h"
#include "core/widgets/primary_button.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QPointer>
#include <QTest>

#include <functional>
#include <vector>

namespace test {

struct Pulsacion {
    const char *nombre;
    std::function<QWidget *()> abrir;
    const char *metodo;
    const char *ruta;
    Answer respuesta;
    std::function<void()> pulsar; // presses the button and answers what it asks first
    const char *boton;
    std::function<bool()> siguio; // after a success: the page moved on; none: the button is usable again
    bool enDialogo = false;       // the button is in a dialog that stays open while its request runs
};

inline bool muestraOcupado(const QAbstractButton *boton) {
    if (!boton) return false;
    if (boton_ocupado::esta(boton)) return true;
    if (auto *principal = dynamic_cast<const PrimaryButton *>(boton); principal && principal->isBusy()) return true;
    return boton->text() == QStringLiteral("Guardando...");
}

template <typename Base> class ConDosPulsaciones : public Base {
protected:
    // The pages close before the fixture ends, so none still waits on the service.
    void TearDown() override {
        this->nav.reset();
        processEvents();
        Base::TearDown();
    }
    void dosPulsacionesDeCada(const std::vector<Pulsacion> &casos) {
        for (const Pulsacion &c : casos) {
            SCOPED_TRACE(c.nombre);
            dosPulsaciones(c);
        }
    }
    void dosPulsaciones(const Pulsacion &c) {
        this->nav->replaceAll(new QWidget);
        this->service.clearRequests();
        CompuertaPorTurnos compuerta;
        this->service.on(c.metodo, c.ruta, compuerta.retener(c.respuesta));
        this->open(c.abrir());
        const QString nombre = QString::fromLatin1(c.boton);
        if (!c.enDialogo) { // a dialog's button shows once pressing opens it
            ASSERT_TRUE(this->waitShown(nombre));
        }
        c.pulsar();
        const auto enviados = [&] { return this->service.requests(c.metodo, c.ruta).size(); };
        ASSERT_TRUE(waitUntil([&] { return enviados() == 1; }));
        if (!c.enDialogo) {
            ASSERT_TRUE(this->waitNoDialog());
        }
        QDialog *const abierto = this->dialog();

        QPointer<QAbstractButton> boton = this->template shown<QAbstractButton>(nombre);
        ASSERT_NE(boton, nullptr);
        EXPECT_TRUE(waitUntil([&] { return muestraOcupado(boton); })) << "busy while the request runs";
        EXPECT_FALSE(boton->isEnabled());
        QWidget *const foto = abierto ? static_cast<QWidget *>(abierto) : this->nav.get();
        grabToPng(foto, QStringLiteral("dos_pulsaciones_") + QString::fromUtf8(c.nombre).replace(u' ', u'_'));
        QTest::mouseClick(boton, Qt::LeftButton);
        boton->setFocus();
        QTest::keyClick(boton, Qt::Key_Return);
        processEvents(5);
        EXPECT_EQ(this->dialog(), abierto) << "a second press asks nothing";
        EXPECT_EQ(enviados(), 1u);

        compuerta.abrir();
        if (c.siguio) {
            EXPECT_TRUE(waitUntil(c.siguio)) << "the page moved on";
        } else {
            EXPECT_TRUE(waitUntil([&] {
                auto *b = this->template shown<QAbstractButton>(nombre);
                return b && !muestraOcupado(b) && b->isEnabled();
            })) << "usable again once answered";
        }
        processEvents(5);
        EXPECT_EQ(enviados(), 1u);
    }
};

} // namespace test
