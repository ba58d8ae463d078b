#pragma once

// A writing button pressed twice while its request runs (the service holds the answer): one
// request goes, the button shows it is busy and refuses the second press, by mouse or by Enter;
// once answered it is usable again after a failure, and after a success the page has moved on
// or the button is usable again.
//   class MiTest : public test::ConDosPulsaciones<test::PagesFixture> { ... };
//   for (const test::Pulsacion &p : casos()) { SCOPED_TRACE(p.nombre); dosPulsaciones(p); }

#include "compuerta_por_turnos.h"
#include "fake_service.h"
#include "run_sync.h"
#include "screenshot.h"

#include "core/navigation/navigator.h"
#include "core/widgets/boton_ocupado.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPointer>
#include <QTest>

#include <functional>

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
};

template <typename Base> class ConDosPulsaciones : public Base {
protected:
    void dosPulsaciones(const Pulsacion &c) {
        this->nav->replaceAll(new QWidget);
        this->service.clearRequests();
        CompuertaPorTurnos compuerta;
        this->service.on(c.metodo, c.ruta, compuerta.retener(c.respuesta));
        this->open(c.abrir());
        const QString nombre = QString::fromLatin1(c.boton);
        ASSERT_TRUE(this->waitShown(nombre));
        c.pulsar();
        const auto enviados = [&] { return this->service.requests(c.metodo, c.ruta).size(); };
        ASSERT_TRUE(waitUntil([&] { return enviados() == 1; }));
        ASSERT_TRUE(this->waitNoDialog());

        QPointer<QAbstractButton> boton = this->template shown<QAbstractButton>(nombre);
        ASSERT_NE(boton, nullptr);
        EXPECT_TRUE(waitUntil([&] { return boton_ocupado::esta(boton); })) << "busy while the request runs";
        EXPECT_FALSE(boton->isEnabled());
        grabToPng(this->nav.get(), QStringLiteral("dos_pulsaciones_") + QString::fromUtf8(c.nombre).replace(u' ', u'_'));
        QTest::mouseClick(boton, Qt::LeftButton);
        boton->setFocus();
        QTest::keyClick(boton, Qt::Key_Return);
        processEvents(5);
        EXPECT_EQ(this->dialog(), nullptr) << "a second press asks nothing";
        EXPECT_EQ(enviados(), 1u);

        compuerta.abrir();
        if (c.siguio) {
            EXPECT_TRUE(waitUntil(c.siguio)) << "the page moved on";
        } else {
            EXPECT_TRUE(waitUntil([&] {
                auto *b = this->template shown<QAbstractButton>(nombre);
                return b && !boton_ocupado::esta(b) && b->isEnabled();
            })) << "usable again once answered";
        }
        processEvents(5);
        EXPECT_EQ(enviados(), 1u);
    }
};

} // namespace test
