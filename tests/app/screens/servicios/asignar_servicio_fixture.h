#pragma once

// "Asignar servicio" for member s1 (10 % discount) with two plans, Pase libre ($19.99) and
// Pilates ($50.00), a business whose Mercado Pago account is connected and no open register.
// The card terminal is the test's to register (cobro_con_point); it is removed after each test.

#include "app/screens/socios/socios_pages_fixture.h"
#include "fake_service.h"
#include "run_sync.h"

#include "screens/servicios/asignar_servicio_screen.h"
#include "screens/servicios/cobro_con_point.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace test {

class AsignarServicioFixture : public SociosPagesFixture {
protected:
    void SetUp() override {
        SociosPagesFixture::SetUp();
        fakes.secureStore->values.insert(QStringLiteral("device_id"), QStringLiteral("dev-1"));
        service.on("GET", "/tenant/mercadopago/status", Answer::json({{"connected", true}}));
        service.on("GET", "/gimnasio/servicios",
                   Answer::json(OJson::array({servicioJson("p1", "Pase libre", 1999), servicioJson("p2", "Pilates", 5000)})));
        service.on("GET", "/caja/actual", Answer::json(404, {{"message", "Sin caja"}}));
        service.on("GET", "/gimnasio/socios/s1/membresias", Answer::json(OJson::array()));
    }
    void TearDown() override {
        cobro_con_point::registrar({});
        SociosPagesFixture::TearDown();
    }
    AsignarServicioScreen *abrir() {
        OJson socio = socioJson("s1", "Ana Pérez");
        socio["porcentaje_descuento"] = 10;
        pages()->push(new QWidget);
        auto *s = open(new AsignarServicioScreen(SocioModel::fromJson(socio)));
        EXPECT_TRUE(waitUntil([&] { return shown<QComboBox>("servicio") != nullptr && s->conectado(); }));
        return s;
    }
    void elegir(int indice) {
        auto *combo = shown<QComboBox>("servicio");
        combo->setCurrentIndex(indice);
        emit combo->activated(indice);
    }
    // Picks the payment method by its label.
    void formaDePago(const QString &etiqueta) {
        for (auto *b : shown<QWidget>("formaPago")->findChildren<QPushButton *>())
            if (b->text() == etiqueta && b->isVisible()) QTest::mouseClick(b, Qt::LeftButton);
        processEvents();
    }
    std::vector<RecordedRequest> asignaciones() { return service.requests("POST", "/gimnasio/socios/s1/membresias"); }
};

} // namespace test
