#pragma once

// End to end: the whole application (MainApp) against the real stand-in service, on top of a
// page fixture of the feature (its fakes, clock and helpers). The client's receive time-out is
// short, so that an answer arriving later than it can be staged.
//   class CajaEndToEnd : public e2e::AppEnStandin<test::CajaPagesFixture> { ... };

#include "run_sync.h"
#include "standin_process.h"

#include "core/config/settings.h"
#include "core/navigation/app_sidebar.h"
#include "core/network/api_client.h"
#include "main/main_app.h"
#include "providers/auth_providers.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include <chrono>
#include <memory>

namespace e2e {

using namespace std::chrono_literals;

// The receive time-out of the application's client in these runs.
constexpr auto kEspera = 3000ms;

template <typename Fixture> class AppEnStandin : public Fixture {
protected:
    test::StandinProcess standin;
    std::unique_ptr<MainApp> app;

    std::vector<state::Override> overrides() override {
        return {auth_providers::apiClientProvider.overrideWith([](state::Ref) {
            return std::make_shared<ApiClient>(ApiClient::Timeouts{.connect = 5000ms, .receive = kEspera});
        })};
    }
    void SetUp() override {
        Fixture::SetUp();
        standin.start();
        settings::setApiBaseUrl(QUrl(standin.baseUrl()));
        this->resetContainer();
    }
    void TearDown() override {
        app.reset();
        Fixture::TearDown();
        standin.stop();
    }
    Navigator *pages() const override { return app->navigator(); }

    // Starts the application and signs in on its sign-in page (the administrator by default).
    void iniciarSesion(QString email = {}, QString clave = {}) {
        app = std::make_unique<MainApp>();
        app->resize(1280, 800);
        app->show();
        ASSERT_TRUE(this->template waitForTop<LoginScreen>());
        this->typeShown(QStringLiteral("email"), email.isEmpty() ? standin.adminEmail() : email);
        this->typeShown(QStringLiteral("password"), clave.isEmpty() ? standin.adminPassword() : clave);
        this->clickShown(QStringLiteral("ingresar"));
        ASSERT_TRUE(test::waitUntil([&] { return this->template top<HomeScreen>() != nullptr; }, 15s));
    }
    void abrirSeccion(const QString &etiqueta) {
        auto *sidebar = pages()->top()->template findChild<AppSidebar *>();
        ASSERT_NE(sidebar, nullptr);
        for (auto *b : sidebar->template findChildren<QAbstractButton *>())
            if (b->accessibleName() == etiqueta) return QTest::mouseClick(b, Qt::LeftButton);
        FAIL() << "sin la sección " << etiqueta.toStdString();
    }
};

} // namespace e2e
