#pragma once

// Pages of the administration sections, shown offscreen at 1280x800 in the light look, for an
// administrator (id "u1") signed in to "Gym Centro".

#include "app/screens/pages_fixture.h"
#include "signed_in.h"

#include "core/theme/app_theme.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/list_tile.h"
#include "providers/empleados_providers.h"
#include "providers/reportes_providers.h"

#include <QLabel>

namespace test {

inline nlohmann::ordered_json empleadoJson(const char *id, const char *name, const char *status = "active",
                                           std::vector<const char *> roles = {"cajero"},
                                           nlohmann::ordered_json comision = nullptr,
                                           std::vector<const char *> permisos = {}) {
    nlohmann::ordered_json e = {{"id", id}, {"name", name}, {"email", std::string(id) + "@gym.ar"}, {"status", status}};
    e["roles"] = nlohmann::ordered_json::array();
    for (const char *r : roles) e["roles"].push_back({{"slug", r}, {"name", r}});
    e["comision_porcentaje"] = comision;
    e["permissions"] = nlohmann::ordered_json::array();
    for (const char *p : permisos) e["permissions"].push_back({{"slug", p}});
    return e;
}

class AdminPagesFixture : public PagesFixture {
protected:
    // The administrator, or the user firmarComo signed in instead.
    std::vector<state::Override> overrides() override {
        if (otroUsuario) return {signedInAs(*otroUsuario)};
        UserModel u = user(QStringLiteral("Ana Admin"), {"admin_comercio"}, {"Administrador"});
        u.nombreComercio = QStringLiteral("Gym Centro");
        return {signedInAs(u)};
    }
    // Signs in `u` instead of the administrator, with a new container (pages shown are closed).
    void firmarComo(UserModel u) {
        nav->replaceAll(new QWidget);
        otroUsuario = std::move(u);
        resetContainer();
        settled();
    }
    void SetUp() override {
        PagesFixture::SetUp();
        AppTheme::light().apply(nav.get());
        settled();
    }
    // A request still running at the end would keep the fake service's connection open.
    void TearDown() override {
        quieto(empleados_providers::empleadosListProvider);
        quieto(empleados_providers::comisionesReporteProvider);
        quieto(reportes_providers::reporteDataProvider);
        PagesFixture::TearDown();
    }
    template <typename T> void quieto(const state::FutureProvider<T> &p) {
        if (container().exists(p)) waitUntil([&] { return !container().read(p).isLoading(); });
    }

    static QStringList filas(PaginaConEstados *lista) { return filasDeLista(lista); }
    // The texts of the labels named "monto" of the rows, in order.
    static QStringList montos(PaginaConEstados *lista) {
        QStringList out;
        for (QWidget *w : lista->filas())
            if (auto *l = w->findChild<QLabel *>(QStringLiteral("monto"))) out << l->text();
        return out;
    }
    // Waits until the list shows rows or a message.
    static bool settledList(PaginaConEstados *lista) {
        return waitUntil([&] { return !lista->cargando(); });
    }

    std::optional<UserModel> otroUsuario;
};

} // namespace test
