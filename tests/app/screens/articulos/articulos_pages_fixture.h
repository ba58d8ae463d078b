#pragma once

// The catalogue pages offscreen in the light look: a signed-in user of the test's choosing
// (an administrator by default), a real local database in a temporary directory, the scripted
// service, and the test's own clock (a failed load is retried only when the test moves it).

#include "app/screens/pages_fixture.h"
#include "fake_timers.h"
#include "local_database.h"
#include "signed_in.h"

#include "controllers/articulos_controller.h"
#include "core/theme/app_theme.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/pagina_con_estados.h"
#include "models/permission_keys.h"

#include <QLabel>

namespace test {

using OJson = nlohmann::ordered_json;

// An article as the service answers it; tests change what they need.
inline OJson articuloJson(const std::string &id, const std::string &descripcion, OJson stock = 12,
                          OJson minimo = 3) {
    return {{"id", id},
            {"descripcion", descripcion},
            {"codigo_barras", "779" + id},
            {"codigo_interno", nullptr},
            {"marca", "Villavicencio"},
            {"rubro", "Bebidas"},
            {"imagen_url", nullptr},
            {"precio_costo", 60000},
            {"precio_venta", 100000},
            {"precio_promocional", nullptr},
            {"promocion_desde", nullptr},
            {"promocion_hasta", nullptr},
            {"stock_actual", stock},
            {"stock_minimo", minimo},
            {"alicuota_iva", 21},
            {"activo", true},
            {"precio_vigente", 100000},
            {"promocion_vigente", false}};
}

inline OJson paginaJson(std::vector<OJson> articulos) {
    OJson data = OJson::array();
    for (OJson &a : articulos) data.push_back(std::move(a));
    const auto total = data.size();
    return {{"data", std::move(data)}, {"current_page", 1}, {"last_page", 1}, {"total", total}};
}

inline UserModel administradorDeArticulos() {
    return user(QStringLiteral("Ana"), {permission_keys::adminComercio}, {QStringLiteral("Administrador")});
}
inline UserModel encargadoDeArticulos() {
    return user(QStringLiteral("Eli"), {}, {}, {permission_keys::modificarArticulos});
}
inline UserModel cajeroSinArticulos() {
    return user(QStringLiteral("Caro"), {}, {}, {permission_keys::ingresarVentas, permission_keys::consultarVentas});
}

class ArticulosPagesFixture : public PagesFixture {
protected:
    TempDatabaseFile file;
    std::optional<UserModel> usuario = administradorDeArticulos();
    FakeTimers timers;
    std::unique_ptr<FakeTimersScope> timersScope;

    std::vector<state::Override> overrides() override { return {signedInAs(usuario), localDatabaseOverride(file)}; }

    void SetUp() override {
        timersScope = std::make_unique<FakeTimersScope>(timers);
        PagesFixture::SetUp();
        AppTheme::light().apply(nav.get());
        settled();
    }
    void TearDown() override {
        // A request still running at the end would keep the fake service's connection open.
        quieto(articulos_controller::articulosListProvider);
        PagesFixture::TearDown();
        timersScope.reset();
    }
    template <typename T> void quieto(const state::FutureProvider<T> &p) {
        if (container().exists(p)) waitUntil([&] { return !container().read(p).isLoading(); });
    }

    // "title | subtitle" of each row shown by a page or a list of rows.
    static QStringList filas(const std::vector<QWidget *> &rows) {
        QStringList out;
        for (QWidget *w : rows) {
            auto *tile = dynamic_cast<ListTile *>(w);
            out << (tile ? tile->title() + QStringLiteral(" | ") + tile->subtitle() : QStringLiteral("?"));
        }
        return out;
    }
    static bool settledPage(PaginaConEstados *pagina) {
        return waitUntil([&] { return !pagina->cargando(); });
    }
    // The text of the shown label of that name on the top page.
    QString textOf(const QString &name) const {
        auto *label = shown<QLabel>(name);
        return label ? label->text() : QString();
    }
};

} // namespace test
