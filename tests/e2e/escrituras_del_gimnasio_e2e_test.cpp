// End to end: a plan edited and a routine saved from anywhere show on the pages that were
// already open and loaded (the plans list, a member's plan choice, the member's routines),
// with what the stand-in holds, though the page that wrote is not one of them.
#include "compras_en_standin.h"

#include "controllers/escrituras_del_gimnasio.h"
#include "core/formato/dinero.h"
#include "core/widgets/pagina_con_estados.h"
#include "models/socio_model.h"
#include "providers/rutinas_providers.h"
#include "providers/servicios_providers.h"
#include "screens/rutinas/rutinas_socio_screen.h"
#include "screens/servicios/asignar_servicio_screen.h"
#include "screens/servicios/servicios_list_screen.h"
#include "screenshot.h"
#include "services/rutinas_repository.h"
#include "services/servicios_repository.h"

#include <QComboBox>
#include <QLabel>

#include <algorithm>

using namespace std::chrono_literals;

namespace e2e {

class EscriturasDelGimnasioEndToEnd : public ComprasEnStandin {
protected:
    // Processing events after the push lets the page be built before the test looks into it. The
    // same pointer comes back and is good only while the page stays on the stack.
    template <typename P> P *abrir(P *pagina) {
        pages()->push(pagina);
        test::processEvents();
        return pagina;
    }
    // isVisibleTo() asks about visibility relative to the page, so a label still counts while
    // another page covers it; only those hidden within the page are dropped.
    static QStringList textosDe(QWidget *pagina) {
        QStringList out;
        for (auto *l : pagina->findChildren<QLabel *>())
            if (l->isVisibleTo(pagina)) out << l->text();
        return out;
    }
    // Reads the entries of the combo boxes without opening them, since a closed box shows only its
    // current choice.
    static QStringList opcionesDe(QWidget *pagina) {
        QStringList out;
        for (auto *c : pagina->findChildren<QComboBox *>())
            for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
        return out;
    }
    // A page without a PaginaConEstados gives false once the wait runs out, so it cannot pass for
    // loaded.
    static bool cargada(QWidget *pagina) {
        auto *estados = pagina->findChild<PaginaConEstados *>();
        return test::waitUntil([&] { return estados && !estados->cargando(); }, 15s);
    }
};

TEST_F(EscriturasDelGimnasioEndToEnd, AnEditedPlanShowsItsNewNameAndPriceOnTheOpenPlansListAndAMembersPlanChoice) {
    iniciarSesion();
    const nlohmann::json servicio = standin.get("/gimnasio/servicios").at(0);
    const nlohmann::json socio = standin.get("/gimnasio/socios").at("data").at(0);
    const QString nombreNuevo = QString::fromStdString(servicio.at("nombre").get<std::string>()) + QStringLiteral(" Plus");
    // Prices are in cents, so this adds 1234.00: a plan at 500000 goes to 623400.
    const int64_t precioNuevo = servicio.at("precio").get<int64_t>() + 123400;

    auto *lista = abrir(new ServiciosListScreen);
    auto *eleccion = abrir(new AsignarServicioScreen(SocioModel::fromJson(socio)));
    ASSERT_TRUE(cargada(lista));
    ASSERT_TRUE(cargada(eleccion));
    // The new price must not be on the list yet; otherwise the check after the write could pass on
    // the old contents.
    ASSERT_FALSE(textosDe(lista).contains(dinero::texto(precioNuevo)));

    // The duration is copied from the plan as it stands, so the name and the price are what this
    // write sets out to change.
    nlohmann::ordered_json cuerpo{{"nombre", nombreNuevo.toStdString()},
                                  {"precio", precioNuevo},
                                  {"duracion_cantidad", servicio.at("duracion_cantidad")},
                                  {"duracion_unidad", servicio.at("duracion_unidad")},
                                  {"activo", true}};
    auto guardado = escrituras_del_gimnasio::guardarServicio(container().read(servicios_providers::serviciosRepositoryProvider),
                                                             QString::fromStdString(servicio.at("id").get<std::string>()),
                                                             std::move(cuerpo));
    test::runSync(std::move(guardado), 20s);
    // Stays false if the plan's id is not found at all, so a plan that vanished fails like one
    // with the old price.
    bool guardadoEnElServicio = false;
    for (const nlohmann::json &s : standin.get("/gimnasio/servicios"))
        if (s.at("id") == servicio.at("id")) guardadoEnElServicio = s.at("precio").get<int64_t>() == precioNuevo;
    ASSERT_TRUE(guardadoEnElServicio);

    // An option need only contain the new name, because its text may carry more than that. This
    // page is on top, so it is checked before the pop.
    EXPECT_TRUE(test::waitUntil(
        [&] {
            const QStringList opciones = opcionesDe(eleccion);
            return std::any_of(opciones.begin(), opciones.end(), [&](const QString &o) { return o.contains(nombreNuevo); });
        },
        15s))
        << opcionesDe(eleccion).join(" | ").toStdString();
    pages()->pop();
    test::processEvents();
    // The list, hidden under the member's page, shows the plan as it is now once it is on top.
    EXPECT_TRUE(test::waitUntil([&] { return textosDe(lista).contains(dinero::texto(precioNuevo)); }, 15s))
        << textosDe(lista).join(" | ").toStdString();
    EXPECT_TRUE(textosDe(lista).contains(nombreNuevo)) << textosDe(lista).join(" | ").toStdString();
    test::grabToPng(app.get(), "e2e_plan_editado_lista");
}

TEST_F(EscriturasDelGimnasioEndToEnd, ARoutineSavedShowsOnTheMembersRoutinesPageAlreadyOpen) {
    iniciarSesion();
    const nlohmann::json socio = standin.get("/gimnasio/socios").at("data").at(0);
    const QString socioId = QString::fromStdString(socio.at("id").get<std::string>());
    const size_t antes = standin.get("/gimnasio/socios/" + socioId.toStdString() + "/rutinas").size();

    auto *rutinas = abrir(new RutinasSocioScreen(socioId, QString::fromStdString(socio.at("nombre").get<std::string>())));
    // Rows are counted by object name. Page and service must agree before the write, so that one
    // more row afterwards can be put down to it.
    ASSERT_TRUE(test::waitUntil([&] { return rutinas->findChildren<QWidget *>(QStringLiteral("rutina")).size() == int(antes); }, 15s));

    // In `items` the outer braces make a list and the next pair the one exercise in it.
    nlohmann::ordered_json cuerpo{{"nombre", "Fuerza de verano"},
                                  {"objetivo", "Fuerza"},
                                  {"notas", nullptr},
                                  {"items", {{{"dia", 1}, {"nombre", "Sentadilla"}, {"series", 4}, {"repeticiones", "8"}}}}};
    // Passing no routine id makes this a new routine rather than an edit, which the count going up
    // by one confirms.
    auto guardada = escrituras_del_gimnasio::guardarRutina(container().read(rutinas_providers::rutinasRepositoryProvider), socioId,
                                                           std::nullopt, std::move(cuerpo));
    const RutinaModel rutina = test::runSync(std::move(guardada), 20s);
    EXPECT_EQ(rutina.nombre, QStringLiteral("Fuerza de verano"));
    ASSERT_EQ(standin.get("/gimnasio/socios/" + socioId.toStdString() + "/rutinas").size(), antes + 1);

    EXPECT_TRUE(test::waitUntil([&] { return rutinas->findChildren<QWidget *>(QStringLiteral("rutina")).size() == int(antes + 1); }, 15s));
    // The count shows that a row was added; the name shows that it is the routine just saved.
    EXPECT_TRUE(test::waitUntil([&] { return textosDe(rutinas).contains(QStringLiteral("Fuerza de verano")); }, 15s))
        << textosDe(rutinas).join(" | ").toStdString();
    test::grabToPng(app.get(), "e2e_rutina_guardada_socio");
}

} // namespace e2e
