#pragma once

// The pairing dialogs over a window, against the scripted service (pairing sessions, channel
// authorisation, barcode lookups) and a realtime server on loopback; a signed-in token in the
// keychain. Each dialog gets a realtime client for that server.

#include "app/core/realtime/fake_pusher_server.h"
#include "app_fixture.h"
#include "core/realtime/reverb_client.h"
#include "core/theme/app_theme.h"
#include "fake_timers.h"
#include "local_database.h"
#include "pdf_reader.h"

#include <QStandardPaths>
#include <QWidget>

#include <iostream>
#include <optional>

namespace test {

inline const QString kTokenDeSesion = QStringLiteral("tok-usuario-1");

class PairingFixture : public AppFixture {
protected:
    std::vector<state::Override> overrides() override { return {localDatabaseOverride(file)}; }

    void SetUp() override {
        AppFixture::SetUp();
        serveChannelAuth(service);
        fakes.secureStore->values.insert(QStringLiteral("auth_token"), kTokenDeSesion);
        service.on("POST", "/sesiones-pos", Answer::json(201, {{"id", "ses-nueva"}, {"pairing_token", "pt-nuevo"}}));
        ventana = std::make_unique<QWidget>();
        ventana->resize(900, 700);
        AppTheme::light().apply(ventana.get());
        ventana->show();
    }

    void TearDown() override {
        ventana.reset(); // its dialogs go with it and leave their channels
        EXPECT_TRUE(waitUntil([this] { return pusher.openCount() == 0; }));
        processEvents();
        AppFixture::TearDown();
    }

    std::shared_ptr<ReverbClient> cliente() { return std::make_shared<ReverbClient>(pusher.target()); }

    void guardarSesion(const QString &id, const QString &pairingToken) {
        fakes.secureStore->values.insert(QStringLiteral("sesion_pos_id"), id);
        fakes.secureStore->values.insert(QStringLiteral("sesion_pos_pairing_token"), pairingToken);
    }
    QString guardado(const QString &clave) const { return fakes.secureStore->values.value(clave); }

    // The channel of `sesion` joined (authorised and subscribed) on the latest connection.
    bool canalUnido(const QString &sesion) {
        return waitUntil([this] { return !pusher.connections().empty(); }) &&
               pusher.waitForSubscription(pusher.latest(), QStringLiteral("private-sesion-pos.") + sesion);
    }
    void escanear(const QString &sesion, const Json &data) {
        pusher.sendEvent(QStringLiteral("codigo.escaneado"), QStringLiteral("private-sesion-pos.") + sesion, data);
    }

    // The QR codes zbarimg reads in `png`; none (with a note) when zbarimg is not installed.
    static std::optional<QStringList> qrLeidos(const QString &png) {
        if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty()) {
            std::cout << "[   NOTE   ] zbarimg is not installed: the QR code on screen is not decoded\n";
            return std::nullopt;
        }
        return qrCodesIn(png);
    }

    TempDatabaseFile file;
    FakeTimers timers;
    FakeTimersScope timersScope{timers};
    FakePusherServer pusher;
    std::unique_ptr<QWidget> ventana;
};

} // namespace test
