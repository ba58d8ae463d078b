#include "screens/home/panel_ventas.h"

#include "core/formato/formato.h"
#include "core/theme/fonts.h"
#include "core/theme/palette.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QLabel *etiquetaDePanel(const QString &texto, const QColor &color, int size, bool bold, QWidget *parent) {
    auto *label = new PlainLabel(texto, parent);
    QFont font(fonts::kFamily);
    font.setPixelSize(size);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name()));
    return label;
}

// The payment methods of the breakdown, in their order.
struct MetodoDelDesglose {
    const char *codigo;
    const char *etiqueta;
    qint64 VentaResumenPeriodo::*monto;
};

constexpr MetodoDelDesglose kMetodos[] = {
    {"efectivo", "Efectivo", &VentaResumenPeriodo::efectivo},
    {"tarjeta", "Tarjeta", &VentaResumenPeriodo::tarjeta},
    {"transferencia", "Transferencia", &VentaResumenPeriodo::transferencia},
    {"mercado_pago", "Mercado Pago", &VentaResumenPeriodo::mercadoPagoDirecto},
    {"cuenta_corriente", "Cuenta corriente", &VentaResumenPeriodo::cuentaCorriente},
};

} // namespace

PanelVentas::PanelVentas(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("panelVentas"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(24, 24, 24, 24);
    v->setSpacing(0);
    v->addStretch(1);
    v->addWidget(etiquetaDePanel(QStringLiteral("Vendido hoy"), palette::lavender, 15, false, this));
    v->addSpacing(4);
    total_ = etiquetaDePanel(QStringLiteral("—"), Qt::white, 40, true, this);
    total_->setObjectName(QStringLiteral("total"));
    v->addWidget(total_);
    cantidad_ = etiquetaDePanel(QStringLiteral("Cargando…"), palette::lavender, 15, false, this);
    cantidad_->setObjectName(QStringLiteral("cantidad"));
    v->addWidget(cantidad_);
    desglose_ = new QWidget(this);
    desglose_->setObjectName(QStringLiteral("desglose"));
    desglose_->hide();
    v->addWidget(desglose_);
    v->addStretch(1);
}

void PanelVentas::mostrar(const state::AsyncValue<VentasEstadisticasModel> &estado) {
    const VentasEstadisticasModel *valor = estado.valueOrNull();
    if (!valor) {
        mostrado_.reset();
        total_->setText(QStringLiteral("—"));
        cantidad_->setText(estado.isError() ? QStringLiteral("Sin datos") : QStringLiteral("Cargando…"));
        desglose_->hide();
        return;
    }
    const VentaResumenPeriodo &hoy = valor->hoy;
    if (mostrado_ == hoy) return;
    mostrado_ = hoy;
    total_->setText(formato::pesos(hoy.total / 100.0));
    cantidad_->setText(hoy.cantidad == 1 ? QStringLiteral("1 venta") : QString::number(hoy.cantidad) + " ventas");

    delete desglose_->layout();
    qDeleteAll(desglose_->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    desglose_->setVisible(hoy.total > 0);
    if (hoy.total <= 0) return;
    auto *flow = new FlowLayout(desglose_, 28);
    flow->setContentsMargins(0, 18, 0, 0);
    for (const MetodoDelDesglose &m : kMetodos) {
        const qint64 monto = hoy.*m.monto;
        if (monto <= 0) continue;
        auto *columna = new QWidget(desglose_);
        columna->setObjectName(QString::fromLatin1(m.codigo));
        auto *c = new QVBoxLayout(columna);
        c->setContentsMargins(0, 0, 0, 10);
        c->setSpacing(2);
        c->addWidget(etiquetaDePanel(QString::fromUtf8(m.etiqueta), palette::lavender, 12, false, columna));
        c->addWidget(etiquetaDePanel(formato::pesos(monto / 100.0), Qt::white, 16, true, columna));
        flow->addWidget(columna);
    }
}

QString PanelVentas::total() const { return total_->text(); }
QString PanelVentas::cantidad() const { return cantidad_->text(); }

std::vector<std::pair<QString, QString>> PanelVentas::desglose() const {
    std::vector<std::pair<QString, QString>> out;
    if (desglose_->isHidden() || !desglose_->layout()) return out;
    for (int i = 0; i < desglose_->layout()->count(); ++i) {
        const auto labels = desglose_->layout()->itemAt(i)->widget()->findChildren<QLabel *>();
        if (labels.size() == 2) out.emplace_back(labels[0]->text(), labels[1]->text());
    }
    return out;
}

void PanelVentas::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::ink);
    p.drawRoundedRect(QRectF(rect()), 20, 20);
}

BotonNuevaVenta::BotonNuevaVenta(bool ancho, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("botonNuevaVenta"));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Nueva Venta"));
    auto *fila = new QHBoxLayout(this);
    const int vertical = ancho ? 24 : 18;
    fila->setContentsMargins(24, vertical, 24, vertical);
    fila->setSpacing(0);
    auto *icono = new PlainLabel(this);
    icono->setPixmap(material_icons::icon(QStringLiteral("point_of_sale"), Qt::white).pixmap(34, 34));
    fila->addWidget(icono, 0, Qt::AlignVCenter);
    fila->addSpacing(16);
    auto *texto = etiquetaDePanel(QStringLiteral("Nueva Venta"), Qt::white, 26, true, this);
    fila->addWidget(texto, 1, Qt::AlignVCenter);
    auto *flecha = new PlainLabel(this);
    flecha->setPixmap(material_icons::icon(QStringLiteral("arrow_forward"), palette::withOpacity(Qt::white, 0.85))
                          .pixmap(24, 24));
    fila->addWidget(flecha, 0, Qt::AlignVCenter);
}

void BotonNuevaVenta::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::accent);
    p.drawRoundedRect(QRectF(rect()), 20, 20);
}

void BotonNuevaVenta::mouseReleaseEvent(QMouseEvent *event) {
    QWidget::mouseReleaseEvent(event);
    if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onTap_();
}
