/*
 * Provides the blocks of the customer page and the small helpers that style them. Each block
 * builds its widgets once, without data, and its mostrar() overwrites them with the latest model,
 * so it can be called again after every reload. Only the optional customer lines are thrown away
 * and rebuilt, and the account's movements go through a list keyed by id.
 */
#include "screens/clientes/cliente_detail_vistas.h"

#include "core/formato/dinero.h"
#include "core/theme/palette.h"
#include "core/widgets/filas_por_clave.h"
#include "core/widgets/plain_label.h"
#include "screens/clientes/movimiento_cta_cte_item.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace cliente_detalle {

// Debt decides first and the limit second. With a limit of 10000, a balance of 0 or less is green,
// 1 to 10000 is amber and 10001 is red. Without a limit a debt of any size stays amber, while a
// limit of 0 turns a balance of 1 red.
QColor colorDeSaldo(qint64 saldo, std::optional<qint64> limite) {
    if (saldo <= 0) return palette::statusGreen;
    if (limite && saldo > *limite) return palette::statusRed;
    return palette::statusAmber;
}

// Only 1 takes the singular: 0 gives "0 ventas" and 1 gives "1 venta".
QString cantidadDeVentas(qint64 cantidad) {
    return QString::number(cantidad) + (cantidad == 1 ? QStringLiteral(" venta") : QStringLiteral(" ventas"));
}

QWidget *divisor() {
    auto *linea = new QFrame;
    linea->setFixedHeight(1);
    linea->setStyleSheet(QStringLiteral("background: %1;").arg(palette::hairline.name()));
    return linea;
}

QLabel *titulo(const QString &texto) {
    auto *label = new PlainLabel(texto);
    label->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 600; color: %1;").arg(palette::ink.name()));
    return label;
}

} // namespace cliente_detalle

namespace {

QLabel *textoDeDetalle(const QString &texto = {}) {
    auto *label = new PlainLabel(texto);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("font-size: 15px; color: #1B1C22;"));
    return label;
}

QLabel *textoMutedCentrado(const QString &texto, const QString &nombre) {
    auto *label = new PlainLabel(texto);
    label->setObjectName(nombre);
    label->setProperty("role", QStringLiteral("muted"));
    label->setContentsMargins(0, 12, 0, 12);
    return label;
}

// One period of the purchases: its label, the total and how many sales.
class ResumenPeriodoCard : public QFrame {
public:
    ResumenPeriodoCard(const QString &etiqueta, const QString &nombre) {
        setObjectName(nombre);
        // The rule is tied to the card's object name because QLabel is itself a QFrame: a bare
        // QFrame selector would draw the border and background round each label inside too.
        setStyleSheet(QStringLiteral("QFrame#%1 { background: white; border: 1px solid %2; border-radius: 12px; }")
                          .arg(nombre, palette::hairline.name()));
        auto *columna = new QVBoxLayout(this);
        columna->setContentsMargins(16, 12, 16, 12);
        columna->setSpacing(4);
        auto *titulo = new PlainLabel(etiqueta);
        titulo->setProperty("role", QStringLiteral("muted"));
        total_ = new PlainLabel;
        // The three cards use the same names for their inner labels, so a search for "total" has
        // to start from one card, not from the whole row.
        total_->setObjectName(QStringLiteral("total"));
        total_->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 700; color: %1;").arg(palette::ink.name()));
        cantidad_ = new PlainLabel;
        cantidad_->setObjectName(QStringLiteral("cantidad"));
        cantidad_->setProperty("role", QStringLiteral("muted"));
        columna->addWidget(titulo);
        columna->addWidget(total_);
        columna->addWidget(cantidad_);
    }
    void mostrar(const ClienteResumenPeriodo &periodo) {
        total_->setText(dinero::texto(periodo.total));
        cantidad_->setText(cliente_detalle::cantidadDeVentas(periodo.cantidad));
    }

private:
    QLabel *total_;
    QLabel *cantidad_;
};

} // namespace

DatosDelCliente::DatosDelCliente(QWidget *parent) : QWidget(parent) {
    auto *columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(6);
    auto *fila = new QHBoxLayout;
    fila->setSpacing(12);
    nombre_ = new PlainLabel;
    nombre_->setObjectName(QStringLiteral("nombre"));
    nombre_->setWordWrap(true);
    nombre_->setStyleSheet(QStringLiteral("font-size: 26px; font-weight: 600; color: %1;").arg(palette::ink.name()));
    inactivo_ = new PlainLabel(QStringLiteral("Inactivo"));
    inactivo_->setObjectName(QStringLiteral("inactivo"));
    inactivo_->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 12px; padding: 4px 12px;"
                                            " font-size: 13px; font-weight: 600;")
                                 .arg(palette::hairline.name(), palette::muted.name()));
    fila->addWidget(nombre_, 0, Qt::AlignVCenter);
    fila->addWidget(inactivo_, 0, Qt::AlignVCenter);
    // The stretch takes the spare width, which keeps the "Inactivo" badge next to the name instead
    // of at the far edge.
    fila->addStretch(1);
    columna->addLayout(fila);
    condicion_ = textoDeDetalle();
    condicion_->setObjectName(QStringLiteral("condicionIva"));
    columna->addWidget(condicion_);
    // The optional lines have a container and layout of their own, so that mostrar() can empty it
    // without touching the name or the tax condition.
    auto *lineas = new QWidget;
    lineas->setObjectName(QStringLiteral("lineas"));
    lineas_ = new QVBoxLayout(lineas);
    lineas_->setContentsMargins(0, 0, 0, 0);
    lineas_->setSpacing(6);
    columna->addWidget(lineas);
}

void DatosDelCliente::mostrar(const ClienteModel &c) {
    nombre_->setText(c.nombre);
    inactivo_->setVisible(!c.activo);
    condicion_->setText(QStringLiteral("Condición IVA: ") + condicion_iva::etiqueta(c.condicionIva));
    // takeAt() only detaches an item, so the label and the item are each deleted here. Without
    // this pass a second call would add the new lines below the old ones.
    while (QLayoutItem *item = lineas_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // An absent value adds no line, so no label stands without its data. The labels come as UTF-8
    // bytes and need fromUtf8() for accents such as the one in "Dirección: ".
    const auto linea = [this](const char *etiqueta, const std::optional<QString> &valor) {
        if (valor) lineas_->addWidget(textoDeDetalle(QString::fromUtf8(etiqueta) + *valor));
    };
    linea("DNI/CUIT: ", c.dniCuit);
    linea("Dirección: ", c.direccion);
    linea("Teléfono: ", c.telefono);
    linea("Email: ", c.email);
    linea("Zona: ", c.zona);
    // A discount of 0 is treated as none; 10 gives "Descuento: 10%".
    if (c.porcentajeDescuento > 0)
        linea("Descuento: ", QString::number(c.porcentajeDescuento) + QStringLiteral("%"));
}

// Reads the texts back from the labels, in the order shown. The name, the badge and the tax
// condition lie outside this layout and are not included.
QStringList DatosDelCliente::lineas() const {
    QStringList out;
    for (int i = 0; i < lineas_->count(); ++i)
        if (auto *label = qobject_cast<QLabel *>(lineas_->itemAt(i)->widget())) out << label->text();
    return out;
}

ResumenDeCompras::ResumenDeCompras(QWidget *parent) : QWidget(parent) {
    auto *fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(12);
    // Equal stretch factors share the width evenly among the three periods, however long their
    // totals are.
    fila->addWidget(new ResumenPeriodoCard(QStringLiteral("Hoy"), QStringLiteral("hoy")), 1);
    fila->addWidget(new ResumenPeriodoCard(QStringLiteral("Este mes"), QStringLiteral("mes")), 1);
    fila->addWidget(new ResumenPeriodoCard(QStringLiteral("Este año"), QStringLiteral("anio")), 1);
}

void ResumenDeCompras::mostrar(const ClienteEstadisticasModel &e) {
    // The cards are found by the names given in the constructor, and the cast relies on those
    // names belonging to ResumenPeriodoCard. A name changed in one place only would give a null
    // pointer here.
    static_cast<ResumenPeriodoCard *>(findChild<QFrame *>(QStringLiteral("hoy")))->mostrar(e.hoy);
    static_cast<ResumenPeriodoCard *>(findChild<QFrame *>(QStringLiteral("mes")))->mostrar(e.mes);
    static_cast<ResumenPeriodoCard *>(findChild<QFrame *>(QStringLiteral("anio")))->mostrar(e.anio);
}

CuentaCorrienteVista::CuentaCorrienteVista(QWidget *parent) : QWidget(parent) {
    auto *columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(8);
    auto *fila = new QHBoxLayout;
    fila->setSpacing(8);
    saldo_ = new PlainLabel;
    saldo_->setObjectName(QStringLiteral("saldo"));
    limite_ = new PlainLabel;
    limite_->setObjectName(QStringLiteral("limite"));
    limite_->setProperty("role", QStringLiteral("muted"));
    limite_->setStyleSheet(QStringLiteral("font-size: 13px;"));
    fila->addWidget(saldo_, 0, Qt::AlignVCenter);
    fila->addWidget(limite_, 0, Qt::AlignVCenter);
    fila->addStretch(1);
    columna->addLayout(fila);
    vacio_ = textoMutedCentrado(QStringLiteral("Todavía no tiene movimientos."), QStringLiteral("sinMovimientos"));
    columna->addWidget(vacio_);
    // The list is created once and kept, so later calls to mostrar() hand new data to the same
    // widget.
    movimientos_ = new FilasPorClave(FilasPorClave::Construccion::aDemanda);
    movimientos_->setObjectName(QStringLiteral("movimientos"));
    columna->addWidget(movimientos_);
}

void CuentaCorrienteVista::mostrar(const ClienteCuentaCorrienteModel &cuenta) {
    saldo_->setText(QStringLiteral("Saldo: ") + dinero::texto(cuenta.saldo));
    // The colour depends on both balance and limit, so it is worked out again on every call.
    // Setting a style sheet replaces the previous one whole, which is why size and weight are
    // repeated.
    saldo_->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 700; color: %1;")
                              .arg(cliente_detalle::colorDeSaldo(cuenta.saldo, cuenta.limite).name()));
    // Without a limit the label is hidden and keeps its earlier text, which is rewritten before it
    // matters again.
    limite_->setVisible(cuenta.limite.has_value());
    if (cuenta.limite) limite_->setText(QStringLiteral("(límite ") + dinero::texto(*cuenta.limite) + QStringLiteral(")"));
    const auto &lista = cuenta.movimientos.data;
    // The note and the list exclude each other: exactly one of them is set visible, depending on
    // whether there are movements.
    vacio_->setVisible(lista.empty());
    movimientos_->setVisible(!lista.empty());
    // The movement's id is the row's key, so it has to tell the movements of one account apart.
    movimientos_->mostrar(lista, [](const CuentaCorrienteMovimientoModel &m) { return m.id; },
                          [](const CuentaCorrienteMovimientoModel &m) { return new MovimientoCtaCteItem(m); });
}
