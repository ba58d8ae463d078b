#pragma once

// The sections of the application and the records the sidebar and the home shortcuts show.

#include "models/user_model.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

enum class AppSection {
    nuevaVenta,
    articulos,
    clientes,
    servicios,
    ingresos,
    vencimientos,
    registro,
    ventas,
    caja,
    perfil,
    empleados,
    proveedores,
    compras,
    reportes,
    presupuestos,
    remitos,
    notasCredito,
};

// One section as shown to the signed-in user.
struct AppSectionRecord {
    std::function<QWidget *()> builder; // makes the section's first page (owned by the caller)
    QColor color;
    QString icon; // Material icon name
    QString label;
    AppSection section;
    bool visible; // whether the current user may see it
};

namespace app_section {

// The seventeen sections in order, `visible` computed for `user` (none: only the sections
// open to everyone). Callers filter by `visible` themselves. Built fresh on every call.
std::vector<AppSectionRecord> buildAppSections(const std::optional<UserModel> &user);

// The label of a section ("Socios" for clientes).
QString label(AppSection section);

// A new first page of a section, as the sidebar opens it (owned by the caller).
QWidget *primeraPagina(AppSection section);

} // namespace app_section
