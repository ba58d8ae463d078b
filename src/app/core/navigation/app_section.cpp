/*
 * Describes the application's sections in one static table, each row pairing a section with its
 * label, colour, icon, access rule and a function that makes its first page. buildAppSections()
 * evaluates the rules for a user and copies the rows into records in table order, while label()
 * and primeraPagina() search the same table by section. A new section therefore needs both an enum
 * value and a row here.
 */
#include "core/navigation/app_section.h"

#include "models/permission_keys.h"
#include "screens/empleados/empleados_list_screen.h"
#include "screens/perfil/perfil_screen.h"
#include "screens/registro/registro_cambios_screen.h"
#include "screens/reportes/reportes_screen.h"
#include "screens/articulos/articulos_list_screen.h"
#include "screens/caja/caja_screen.h"
#include "screens/compras/compras_list_screen.h"
#include "screens/ingresos/ingresos_screen.h"
#include "screens/notas_credito/notas_credito_list_screen.h"
#include "screens/presupuestos/presupuestos_list_screen.h"
#include "screens/proveedores/proveedores_list_screen.h"
#include "screens/remitos/remitos_list_screen.h"
#include "screens/servicios/servicios_list_screen.h"
#include "screens/socios/socios_list_screen.h"
#include "screens/vencimientos/vencimientos_screen.h"
#include "screens/ventas/pos_screen.h"
#include "screens/ventas/ventas_list_screen.h"

namespace {

// Who may see a section.
struct Rule {
    // `permission` tests the user for `key`, `adminRole` relies on hasRole(), and `always` does
    // not look at the user.
    enum Kind { always, permission, adminRole } kind;
    // Read only for `permission`; rows of the other kinds leave it empty.
    QString key;

    // With no signed-in user only `always` passes, because the other two kinds need a user to ask.
    bool passes(const std::optional<UserModel> &user) const {
        switch (kind) {
        case always: return true;
        case permission: return user && user->hasPermission(key);
        case adminRole: return user && user->hasRole();
        }
        // Reached only if `kind` holds none of the three values; the section is then denied.
        return false;
    }
};

struct Definition {
    AppSection section;
    // Label and icon name are UTF-8 bytes and must go through QString::fromUtf8, or accents as in
    // "Artículos" could be lost.
    const char *label;
    QColor color;
    const char *icon;
    Rule rule;
    // The section's first page.
    std::function<QWidget *()> builder;
};

// Built on the first call and shared by later ones. Row order is the order of the records, and so
// of the entries in the sidebar.
const std::vector<Definition> &definitions() {
    using namespace permission_keys;
    // The lambdas create a page only when called, so filling the table makes no widgets.
    static const std::vector<Definition> table{
        {AppSection::nuevaVenta, "Nueva Venta", QColor(0x3D4FA8), "point_of_sale", {Rule::permission, ingresarVentas},
         [] { return new PosScreen; }},
        {AppSection::articulos, "Artículos", QColor(0xE0913D), "inventory_2", {Rule::always, {}},
         [] { return new ArticulosListScreen; }},
        {AppSection::clientes, "Socios", QColor(0x8B5FE0), "people", {Rule::always, {}},
         [] { return new SociosListScreen; }},
        {AppSection::servicios, "Servicios", QColor(0x1FA6A6), "fitness_center", {Rule::always, {}},
         [] { return new ServiciosListScreen; }},
        {AppSection::ingresos, "Ingresos", QColor(0x23AFCB), "how_to_reg", {Rule::always, {}},
         [] { return new IngresosScreen; }},
        {AppSection::vencimientos, "Vencimientos", QColor(0xE8A23C), "event_busy", {Rule::always, {}},
         [] { return new VencimientosScreen; }},
        {AppSection::registro, "Registro de cambios", QColor(0x6C7A94), "history", {Rule::adminRole, {}},
         [] { return new RegistroCambiosScreen; }},
        {AppSection::ventas, "Ventas", QColor(0x1FA6A6), "receipt_long", {Rule::permission, consultarVentas},
         [] { return new VentasListScreen; }},
        {AppSection::caja, "Caja", QColor(0xE0637A), "point_of_sale_outlined", {Rule::always, {}},
         [] { return new CajaScreen; }},
        {AppSection::perfil, "Perfil", QColor(0x6C7A94), "person", {Rule::adminRole, {}},
         [] { return new PerfilScreen; }},
        {AppSection::empleados, "Empleados", QColor(0x4F9D6E), "badge", {Rule::adminRole, {}},
         [] { return new EmpleadosListScreen; }},
        {AppSection::proveedores, "Proveedores", QColor(0x3D7A9E), "local_shipping", {Rule::always, {}},
         [] { return new ProveedoresListScreen; }},
        {AppSection::compras, "Compras", QColor(0xB5892C), "shopping_cart", {Rule::permission, ingresarCompras},
         [] { return new ComprasListScreen; }},
        {AppSection::reportes, "Reportes", QColor(0x6E5AA8), "bar_chart", {Rule::permission, verReportes},
         [] { return new ReportesScreen; }},
        {AppSection::presupuestos, "Presupuestos", QColor(0x5C7CE0), "request_quote",
         {Rule::permission, consultarVentas}, [] { return new PresupuestosListScreen; }},
        {AppSection::remitos, "Remitos", QColor(0x3D9E7A), "local_shipping_outlined",
         {Rule::permission, consultarVentas}, [] { return new RemitosListScreen; }},
        {AppSection::notasCredito, "Notas de crédito", QColor(0xCC5B5B), "assignment_return",
         {Rule::permission, consultarVentas}, [] { return new NotasCreditoListScreen; }},
    };
    return table;
}

} // namespace

namespace app_section {

// Sections the user may not see stay in the result with `visible` false. Length and order are thus
// the same for every user, which lets the sidebar compare two results flag by flag.
std::vector<AppSectionRecord> buildAppSections(const std::optional<UserModel> &user) {
    std::vector<AppSectionRecord> out;
    out.reserve(definitions().size());
    for (const Definition &d : definitions())
        out.push_back(AppSectionRecord{d.builder, d.color, QString::fromUtf8(d.icon), QString::fromUtf8(d.label),
                                       d.section, d.rule.passes(user)});
    return out;
}

QString label(AppSection section) {
    for (const Definition &d : definitions())
        if (d.section == section) return QString::fromUtf8(d.label);
    // A section without a row gives an empty label.
    return QString();
}

// Each call makes a separate page without a parent, and a section without a row gives null. The
// access rule plays no part here: whether to offer the section is settled beforehand through
// `visible`.
QWidget *primeraPagina(AppSection section) {
    for (const Definition &d : definitions())
        if (d.section == section) return d.builder();
    return nullptr;
}

} // namespace app_section
