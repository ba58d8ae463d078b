// Refused operations with what is needed to redo them by hand, their author, and dismissal.
#include "sync_fixture.h"

#include "core/offline/operaciones_rechazadas.h"
#include "core/widgets/boton_ocupado.h"
#include "screens/home/operaciones_rechazadas_dialog.h"
#include "screenshot.h"

#include <algorithm>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using test::Answer;
using test::runSync;

namespace operaciones_rechazadas_test {

class OperacionesRechazadas : public test::SyncFixture {
protected:
    // The list of refused operations open over `ventana`, shown.
    OperacionesRechazadasDialog *abrirLista(QWidget &ventana) {
        ventana.resize(900, 700);
        ventana.show();
        return OperacionesRechazadasDialog::abrir(&ventana, db());
    }
    void preparar() override {
        SyncFixture::preparar();
        pullAnswers("T1");
    }
    void TearDown() override {
        offline_queue::setAutor(std::nullopt);
        SyncFixture::TearDown();
    }
    // A sale of two lines made offline by `autor`, its article known locally, and a cash
    // withdrawal by someone else; the service refuses both on replay.
    void dosRechazadas() {
        auto d = db();
        runSync(d->into(d->localArticulos)
                    .insert(LocalArticulosCompanion::insert(
                        {.id = "a1", .descripcion = "Agua 500 ml", .precioCosto = 100, .precioVenta = 150000})));
        ventaLocal("v1", 330000);
        for (const auto &[id, articulo, cantidad, precio] :
             std::vector<std::tuple<QString, QString, qint64, qint64>>{{"i1", "a1", 2, 150000}, {"i2", "a-borrado", 1, 30000}})
            runSync(d->into(d->localVentaItems)
                        .insert(LocalVentaItemsCompanion::insert({.id = id,
                                                                  .ventaId = "v1",
                                                                  .articuloId = articulo,
                                                                  .cantidad = cantidad,
                                                                  .precioUnitario = precio,
                                                                  .subtotal = cantidad * precio})));
        offline_queue::setAutor(QStringLiteral("Ana Gómez"));
        encolar("crear_venta", "v1", {{"id", "v1"}, {"items", OJson::array()}});
        offline_queue::setAutor(QStringLiteral("Bruno"));
        encolar("registrar_movimiento", "m1",
                {{"id", "m1"}, {"tipo", "retiro"}, {"monto", 50000}, {"nota", "Pago al plomero"}, {"device_id", "dev-1"}});
        offline_queue::setAutor(std::nullopt);
        service.on("POST", "/ventas", Answer::json(422, {{"message", "Sin stock de Agua 500 ml"}}));
        service.on("POST", "/caja/movimiento", Answer::json(422, {{"message", "No hay una caja abierta"}}));
        sincronizar();
    }
};

TEST_F(OperacionesRechazadas, EachSaysWhatWhenWhoAndWhyUntilDismissed) {
    dosRechazadas();
    auto lista = runSync(operaciones_rechazadas::leer(db()));
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0].tipo, "crear_venta");
    EXPECT_EQ(lista[0].monto, 330000);
    EXPECT_EQ(lista[0].lineas, (QStringList{"2 × Agua 500 ml, $ 1.500 c/u", "1 × a-borrado, $ 300 c/u"}));
    EXPECT_EQ(lista[0].autor, "Ana Gómez");
    EXPECT_EQ(operacion_rechazada::motivo(lista[0].ultimoError), "Sin stock de Agua 500 ml");
    EXPECT_EQ(lista[1].tipo, "registrar_movimiento");
    EXPECT_EQ(lista[1].monto, 50000);
    EXPECT_EQ(lista[1].lineas, QStringList{"Retiro: Pago al plomero"});
    EXPECT_EQ(lista[1].autor, "Bruno");

    // Dismissed: gone from the list and the indicator, kept in the queue, never sent again.
    runSync(operaciones_rechazadas::descartar(db(), lista[0].id));
    lista = runSync(operaciones_rechazadas::leer(db()));
    ASSERT_EQ(lista.size(), 1u);
    EXPECT_EQ(lista[0].tipo, "registrar_movimiento");
    const auto filas = operaciones();
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[0].estado, "descartada");
    EXPECT_EQ(filas[1].estado, "fallida");
    service.clearRequests();
    sincronizar();
    EXPECT_EQ(replayed(), std::vector<std::string>{});
    auto sub = container().listen<state::AsyncValue<std::vector<OperacionRechazada>>>(
        sync_providers::operacionesRechazadasProvider, [](const auto *, const auto &) {});
    EXPECT_TRUE(test::waitUntil([&] {
        const auto v = container().read(sync_providers::operacionesRechazadasProvider);
        return v.hasValue() && v.value().size() == 1;
    }));
}

TEST_F(OperacionesRechazadas, AnAcceptedOperationLeavesNoAuthorBehind) {
    offline_queue::setAutor(QStringLiteral("Ana"));
    encolar("crear_cliente", "c1", {{"id", "c1"}, {"nombre", "Eva"}});
    offline_queue::setAutor(std::nullopt);
    clienteLocal("c1", "Eva", true);
    service.on("POST", "/clientes", Answer::json(201, {{"id", "c1"}}));
    sincronizar();
    EXPECT_TRUE(operaciones().empty());
    auto d = db();
    for (const auto &meta : runSync(d->select(d->syncMeta).get()))
        EXPECT_FALSE(meta.clave.startsWith("autor_operacion:")) << meta.clave.toStdString();
}

TEST_F(OperacionesRechazadas, TheListShowsEachAndDismissesOne) {
    dosRechazadas();
    QWidget ventana;
    auto *dialog = abrirLista(ventana);
    ASSERT_TRUE(test::waitUntil([&] { return dialog->findChildren<QWidget *>("operacionRechazada").size() == 2; }));
    QStringList textos;
    for (auto *l : dialog->findChildren<QLabel *>()) textos << l->text();
    EXPECT_TRUE(textos.contains("Venta · $ 3.300")) << textos.join(" | ").toStdString();
    EXPECT_TRUE(textos.contains("• 2 × Agua 500 ml, $ 1.500 c/u"));
    EXPECT_TRUE(textos.contains("Motivo: Sin stock de Agua 500 ml"));
    EXPECT_TRUE(std::any_of(textos.begin(), textos.end(), [](const QString &t) { return t.endsWith(" · Hecha por Ana Gómez"); }));
    test::grabToPng(dialog, "operaciones_rechazadas");

    QTest::mouseClick(dialog->findChildren<QPushButton *>("descartar").at(0), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return dialog->findChildren<QWidget *>("operacionRechazada").size() == 1; }));
    QTest::mouseClick(dialog->findChildren<QPushButton *>("descartar").at(0), Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return dialog->findChild<QWidget *>("sinRechazadas") != nullptr; }));
    EXPECT_TRUE(runSync(operaciones_rechazadas::leer(db())).empty());
}

TEST_F(OperacionesRechazadas, ADismissIsBusyUntilItEndsAndASecondPressOrEnterDoesNothing) {
    dosRechazadas();
    QWidget ventana;
    auto *dialog = abrirLista(ventana);
    ASSERT_TRUE(test::waitUntil([&] { return dialog->findChildren<QWidget *>("operacionRechazada").size() == 2; }));
    QPointer<QPushButton> boton = dialog->findChildren<QPushButton *>("descartar").at(0);
    QTest::mouseClick(boton, Qt::LeftButton);
    // The local write has not ended yet: the button is busy and refuses more presses.
    ASSERT_TRUE(boton);
    EXPECT_TRUE(boton_ocupado::esta(boton));
    EXPECT_FALSE(boton->isEnabled());
    QTest::mouseClick(boton, Qt::LeftButton);
    boton->setFocus();
    QTest::keyClick(boton, Qt::Key_Return);
    test::grabToPng(dialog, "operaciones_rechazadas_descartando");
    ASSERT_TRUE(test::waitUntil([&] { return dialog->findChildren<QWidget *>("operacionRechazada").size() == 1; }));
    test::processEvents(5);
    EXPECT_EQ(dialog->findChildren<QWidget *>("operacionRechazada").size(), 1u);
    EXPECT_EQ(runSync(operaciones_rechazadas::leer(db())).size(), 1u);
}

} // namespace operaciones_rechazadas_test
