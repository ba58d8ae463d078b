#pragma once

// The register pages offscreen: a signed-in user of the test's choosing, a real local database
// in a temporary directory, the scripted service, this computer known as "dev-1".

#include "app/screens/pages_fixture.h"
#include "fake_timers.h"
#include "local_database.h"
#include "signed_in.h"

#include "core/theme/app_theme.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/refresh_action.h"
#include "models/permission_keys.h"
#include "screens/caja/caja_screen.h"
#include "screens/caja/cerrar_caja_dialog.h"
#include "screens/caja/movimiento_dialog.h"
#include "screens/caja/resultado_cierre_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>

namespace test {

using OJson = nlohmann::ordered_json;

inline OJson cajaResumenJson(qint64 cuentaCorriente = 150000) {
    return {{"monto_inicial", 500000},      {"ventas", 1250000},         {"ingresos", 20000},
            {"retiros", 50000},             {"total_efectivo", 970000},  {"total_tarjeta", 300000},
            {"total_transferencia", 150000}, {"total_mercado_pago", 0}, {"total_cuenta_corriente", cuentaCorriente}};
}

inline OJson cajaAbiertaJson(const std::string &id = "c1") {
    return {{"id", id},
            {"monto_inicial", 500000},
            {"estado", "abierta"},
            {"usuario", {{"name", "Ana"}}},
            {"nombre_dispositivo", "Mostrador 1"},
            {"created_at", "2026-03-07T08:00:00Z"},
            {"resumen", cajaResumenJson()}};
}

// A write that can fall back offline sends its client id first: the body without it.
inline std::string cuerpoSinId(const RecordedRequest &request) {
    OJson body = request.json();
    EXPECT_EQ(body.begin().key(), "id") << request.body;
    body.erase("id");
    return body.dump();
}

inline OJson sinCajaJson() { return {{"message", "No hay caja abierta"}}; }

inline UserModel cajeroDeCaja(QStringList permissions) {
    return user(QStringLiteral("Caro"), {}, {}, std::move(permissions));
}
inline UserModel administradorDeCaja() {
    return user(QStringLiteral("Ana"), {permission_keys::adminComercio}, {QStringLiteral("Administrador")});
}

class CajaPagesFixture : public PagesFixture {
protected:
    TempDatabaseFile file;
    std::optional<UserModel> usuario = administradorDeCaja();

    std::vector<state::Override> overrides() override { return {signedInAs(usuario), localDatabaseOverride(file)}; }

    // A failed load is retried only when the test moves this clock, never behind its back.
    FakeTimers timers;
    std::unique_ptr<FakeTimersScope> timersScope;

    void SetUp() override {
        timersScope = std::make_unique<FakeTimersScope>(timers);
        PagesFixture::SetUp();
        AppTheme::light().apply(nav.get());
        fakes.secureStore->values.insert(QStringLiteral("device_id"), QStringLiteral("dev-1"));
    }
    void TearDown() override {
        PagesFixture::TearDown();
        timersScope.reset();
    }

    // The register page, once it shows its register or its failure.
    CajaScreen *abrirPagina() {
        auto *page = open(new CajaScreen);
        EXPECT_TRUE(waitUntil([&] { return shown(QStringLiteral("contenidoCaja")) || shown(QStringLiteral("mensaje")); }));
        return page;
    }
    // "Registrar movimiento" of `tipo` ("ingreso" or "retiro"), filled and confirmed.
    void moverEnDialogo(const QString &tipo, const QString &monto, const QString &motivo) {
        click(QStringLiteral("registrarMovimiento"));
        ASSERT_TRUE(waitDialog<MovimientoDialog>());
        click(tipo);
        type(QStringLiteral("monto"), monto);
        type(QStringLiteral("motivo"), motivo);
        click(QStringLiteral("confirmar"));
    }
    // "Cerrar caja" with `contado`, and its result seen and dismissed.
    void cerrarEnDialogo(const QString &contado) {
        click(QStringLiteral("cerrarCaja"));
        ASSERT_TRUE(waitDialog<CerrarCajaDialog>());
        type(QStringLiteral("montoFinal"), contado);
        click(QStringLiteral("cerrar"));
        ASSERT_TRUE(waitUntil([&] { return dialog<ResultadoCierreDialog>() != nullptr; }, std::chrono::seconds(15)));
        click(QStringLiteral("aceptar"));
        ASSERT_TRUE(waitNoDialog());
    }

    QString textOf(const QString &name) const {
        if (auto *elided = shown<ElidedLabel>(name)) return elided->text();
        auto *label = shown<QLabel>(name);
        return label ? label->text() : QString();
    }
    // The register's pages open their forms in dialogs: clicks and typing go to the visible
    // widget of that name, dialogs included.
    void click(const QString &name) { clickShown(name); }
    void type(const QString &field, const QString &text) { typeShown(field, text); }
    // The lines of the register's summary card on the page on top, "Ingresos $1000.00" and so on.
    QStringList resumen() const {
        QStringList lines;
        for (QWidget *row : pages()->top()->findChildren<QWidget *>(QStringLiteral("resumenRow")))
            if (row->isVisible()) lines << row->property("etiqueta").toString() + " " + row->property("monto").toString();
        return lines;
    }
    QStringList visibleButtons() const {
        QStringList names;
        for (const char *n : {"abrirCaja", "registrarMovimiento", "cerrarCaja"})
            if (shown<QAbstractButton>(QString::fromLatin1(n))) names << QString::fromLatin1(n);
        return names;
    }
};

} // namespace test
