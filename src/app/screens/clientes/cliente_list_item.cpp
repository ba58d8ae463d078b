/*
 * Builds one customer row by handing a ListTile its badge, name, subtitle and optional arrow. The
 * pending state changes both the badge and the subtitle, while the presence of a tap action
 * decides the arrow.
 */
#include "screens/clientes/cliente_list_item.h"

#include "core/theme/palette.h"
#include "core/widgets/list_tile.h"
#include "core/widgets/material_icons.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// Collects only the parts that apply and joins them at the end, so no separator is left hanging:
// an active, synchronized customer without DNI/CUIT shows the tax condition alone.
QString subtituloDeCliente(const ClienteModel &c, bool pendiente) {
    QStringList partes;
    if (c.dniCuit) partes << *c.dniCuit;
    partes << condicion_iva::etiqueta(c.condicionIva);
    if (!c.activo) partes << QStringLiteral("Inactivo");
    if (pendiente) partes << QStringLiteral("Pendiente de sincronizar");
    return partes.join(QStringLiteral(" · "));
}

QLabel *insigniaDeCliente(const ClienteModel &c, bool pendiente) {
    auto *insignia = new QLabel;
    // The 20px radius below is half of this side, which makes the badge a circle; change both
    // together.
    insignia->setFixedSize(40, 40);
    insignia->setAlignment(Qt::AlignCenter);
    insignia->setTextFormat(Qt::PlainText);
    const QColor fondo = pendiente ? palette::statusAmber : palette::primary;
    if (pendiente) {
        insignia->setFont(material_icons::font(22));
        insignia->setText(material_icons::glyph(QStringLiteral("cloud_off")));
    } else {
        // Trimming first makes " ana" give "A"; a blank name leaves the circle empty.
        insignia->setText(c.nombre.trimmed().left(1).toUpper());
    }
    insignia->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 20px; font-size: 17px;"
                                           " font-weight: 600;")
                                .arg(fondo.name()));
    return insignia;
}

} // namespace

ClienteListItem::ClienteListItem(const ClienteModel &cliente, bool pendiente, std::function<void()> onTap,
                                 QWidget *parent)
    : QWidget(parent) {
    QLabel *flecha = nullptr;
    // onTap has to be tested here, before it is moved into the tile below.
    if (onTap) {
        flecha = new QLabel(material_icons::glyph(QStringLiteral("chevron_right")));
        flecha->setTextFormat(Qt::PlainText);
        flecha->setFont(material_icons::font(24));
        flecha->setStyleSheet(QStringLiteral("color: %1;").arg(palette::muted.name()));
    }
    tile_ = new ListTile(insigniaDeCliente(cliente, pendiente), cliente.nombre, subtituloDeCliente(cliente, pendiente),
                         flecha);
    tile_->setOnTap(std::move(onTap));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tile_);
}
