/*
 * Turns a supplier into the title, subtitle and optional badge that ListTile takes at
 * construction, then adds the tap action.
 */
#include "screens/proveedores/proveedor_list_item.h"

#include "core/theme/palette.h"
#include "core/widgets/chip_de_color.h"
#include "models/proveedor_model.h"

namespace {

QWidget *insigniaInactivo(const ProveedorModel &proveedor) {
    // An active supplier gets a null badge, so the chip exists only for inactive ones.
    if (proveedor.activo) return nullptr;
    auto *chip = new ChipDeColor({.opacidadFondo = 0.15, .radio = 8});
    chip->setObjectName(QStringLiteral("inactivo"));
    chip->mostrar(QStringLiteral("Inactivo"), palette::statusRed);
    return chip;
}

} // namespace

QString ProveedorListItem::subtitulo(const ProveedorModel &proveedor) {
    QStringList partes;
    // A CUIT "30-1" with an empty telephone gives "30-1" alone, without a separator; with neither,
    // the subtitle is empty.
    for (const auto &valor : {proveedor.cuit, proveedor.telefono})
        if (valor && !valor->isEmpty()) partes << *valor;
    return partes.join(QStringLiteral(" · "));
}

ProveedorListItem::ProveedorListItem(const ProveedorModel &proveedor, std::function<void()> alTocar, QWidget *parent)
    : ListTile(nullptr, proveedor.nombre, subtitulo(proveedor), insigniaInactivo(proveedor), parent) {
    setObjectName(QStringLiteral("proveedor"));
    setOnTap(std::move(alTocar));
}
