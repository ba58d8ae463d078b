/*
 * Checks the table of app sections: its order, labels, icons and colours, which entries a given
 * user sees, and the page each entry builds. The tests start from app_section::buildAppSections,
 * called with a user or with std::nullopt. A section the user may not see stays in the result with
 * visible set to false, so the first test counts seventeen entries with nobody signed in, while
 * the second filters on that flag. The last test builds real widgets, so it runs under the
 * application fixture.
 */
#include "core/navigation/app_section.h"

#include "core/navigation/app_scaffold.h"
#include "app_fixture.h"
#include "section_test_page.h"
#include "signed_in.h"

#include <memory>

namespace {

// Keeps the table's order, so comparing the result with a list checks the order as well as the
// membership.
QStringList visibleLabels(const std::optional<UserModel> &user) {
    QStringList out;
    for (const auto &s : app_section::buildAppSections(user))
        if (s.visible) out << s.label;
    return out;
}

// What is shown even with nobody signed in, in table order. Ventas falls between Vencimientos and
// Caja, so the cases that reveal it spell out the whole list instead of appending to this one.
const QStringList kAlways{"Artículos", "Socios", "Servicios", "Ingresos", "Vencimientos", "Caja", "Proveedores"};

} // namespace

TEST(AppSection, SeventeenRecordsInOrderWithTheirLooks) {
    const auto all = app_section::buildAppSections(std::nullopt);
    // Stops the test here on a wrong count, because the loop indexes labels by position.
    ASSERT_EQ(all.size(), 17u);
    const QStringList labels{"Nueva Venta", "Artículos", "Socios", "Servicios", "Ingresos", "Vencimientos",
                             "Registro de cambios", "Ventas", "Caja", "Perfil", "Empleados", "Proveedores",
                             "Compras", "Reportes", "Presupuestos", "Remitos", "Notas de crédito"};
    for (size_t i = 0; i < all.size(); ++i) {
        // The enum value doubles as the position in the table, so a new section must go in the
        // same place in both.
        EXPECT_EQ(int(all[i].section), int(i));
        EXPECT_EQ(all[i].label, labels[int(i)]);
        EXPECT_EQ(app_section::label(all[i].section), labels[int(i)]);
        EXPECT_TRUE(all[i].builder);
    }
    EXPECT_EQ(all[0].color, QColor("#3D4FA8"));
    EXPECT_EQ(all[0].icon, "point_of_sale");
    EXPECT_EQ(all[2].color, QColor("#8B5FE0"));
    EXPECT_EQ(all[8].icon, "point_of_sale_outlined");
    EXPECT_EQ(all[8].color, QColor("#E0637A"));
    EXPECT_EQ(all[16].color, QColor("#CC5B5B"));
    EXPECT_EQ(all[16].icon, "assignment_return");
}

TEST(AppSection, VisibilityFollowsPermissionsAndRole) {
    struct Case {
        const char *name;
        std::optional<UserModel> user;
        QStringList expected;
    };
    const QStringList ventas{"Ventas", "Presupuestos", "Remitos", "Notas de crédito"};
    const std::vector<Case> cases{
        {"nobody signed in", std::nullopt, kAlways},
        {"no permissions, no role", test::user("Ana"), kAlways},
        {"only consultar_ventas", test::user("Ana", {}, {}, {"consultar_ventas"}),
         QStringList{"Artículos", "Socios", "Servicios", "Ingresos", "Vencimientos", "Ventas", "Caja", "Proveedores",
                     "Presupuestos", "Remitos", "Notas de crédito"}},
        {"only ingresar_ventas", test::user("Ana", {}, {}, {"ingresar_ventas"}), QStringList{"Nueva Venta"} + kAlways},
        {"compras and reportes", test::user("Ana", {}, {}, {"ingresar_compras", "ver_reportes"}),
         QStringList{"Artículos", "Socios", "Servicios", "Ingresos", "Vencimientos", "Caja", "Proveedores", "Compras",
                     "Reportes"}},
        {"a role other than admin", test::user("Ana", {"cajero"}, {"Cajero"}), kAlways},
    };
    for (const auto &c : cases) EXPECT_EQ(visibleLabels(c.user), c.expected) << c.name;

    const auto admin = app_section::buildAppSections(test::user("Ana", {"admin_comercio"}, {"Administrador"}));
    // This user has a role and no permissions, so the role alone opens the whole table.
    EXPECT_EQ(std::count_if(admin.begin(), admin.end(), [](const auto &s) { return s.visible; }), 17);

    const auto ventasUser = visibleLabels(test::user("Ana", {}, {}, {"consultar_ventas"}));
    EXPECT_EQ(ventasUser.size(), kAlways.size() + 4);
    for (const auto &l : ventas) EXPECT_TRUE(ventasUser.contains(l)) << l.toStdString();
    EXPECT_FALSE(ventasUser.contains("Nueva Venta"));
    EXPECT_FALSE(ventasUser.contains("Compras"));
}

using SectionPages = test::AppFixture;

TEST_F(SectionPages, AStandInPageIsFramedWithTheSectionLabel) {
    for (const auto &s : app_section::buildAppSections(std::nullopt)) {
        std::unique_ptr<QWidget> page(s.builder());
        // findChild looks at descendants and not at the widget itself, so the scaffold has to lie
        // inside the built page.
        auto *scaffold = page->findChild<AppScaffold *>();
        ASSERT_NE(scaffold, nullptr) << s.label.toStdString();
        EXPECT_EQ(scaffold->title(), s.label);
        EXPECT_EQ(scaffold->section(), s.section);
    }
}
