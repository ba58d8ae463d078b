/*
 * Each card's mostrar() turns an asynchronous state into an icon, a colour and two texts, and
 * hands them to a BloqueDeEstado; the members and notices cards also set the accent of their own
 * frame. The failure with nothing kept is handled first and returns early; after it, a state
 * without a value is treated as zero counts or no register. Taps follow the widget tree: a block
 * with an action handles the mouse release itself, and one without lets it reach the card. The
 * single-block cards put the action on the card, while the notices card gives one to each block.
 */
#include "screens/home/tarjetas_de_estado.h"

#include "core/formato/formato.h"
#include "core/theme/fonts.h"
#include "core/theme/palette.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kIcono = 28;
const QString kSinDatos = QStringLiteral("Sin datos");

// "1 socio por vencer", "3 socios por vencer": the count and the singular or plural words.
QString contados(qint64 n, const char *uno, const char *varios) {
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? uno : varios);
}

// A state that failed and keeps no earlier value.
template <typename T> bool fallidoSinValor(const state::AsyncValue<T> &estado) {
    // Both halves matter: an error that still holds an earlier value is not a failure here, and
    // the card goes on to show that value.
    return estado.isError() && !estado.hasValue();
}

} // namespace

BloqueDeEstado::BloqueDeEstado(QWidget *parent) : QWidget(parent) {
    auto *fila = new QHBoxLayout(this);
    fila->setContentsMargins(6, 6, 6, 6);
    fila->setSpacing(12);
    iconLabel_ = new PlainLabel(this);
    // The fixed size reserves the icon's room before mostrar() has supplied a picture, so the
    // texts do not shift when it arrives.
    iconLabel_->setFixedSize(kIcono, kIcono);
    fila->addWidget(iconLabel_, 0, Qt::AlignVCenter);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    titulo_ = new PlainLabel(this);
    titulo_->setObjectName(QStringLiteral("titulo"));
    QFont negrita(fonts::kFamily);
    negrita.setPixelSize(16);
    negrita.setBold(true);
    titulo_->setFont(negrita);
    titulo_->setStyleSheet(QStringLiteral("color: %1;").arg(palette::ink.name()));
    linea_ = new PlainLabel(this);
    linea_->setObjectName(QStringLiteral("linea"));
    linea_->setProperty("role", QStringLiteral("muted"));
    // Wrapping lets a long text add height instead of forcing the card wider.
    titulo_->setWordWrap(true);
    linea_->setWordWrap(true);
    textos->addWidget(titulo_);
    textos->addWidget(linea_);
    fila->addLayout(textos, 1);
}

void BloqueDeEstado::mostrar(const QString &icono, const QColor &color, const QString &titulo, const QString &linea) {
    // The picture is rendered again only when its icon or colour changes, so the comparison must
    // come before the members are updated. On the first call color_ is still an invalid colour, so
    // any valid one differs and the icon is drawn.
    if (icono != icono_ || color != color_)
        iconLabel_->setPixmap(material_icons::icon(icono, color).pixmap(kIcono, kIcono));
    icono_ = icono;
    color_ = color;
    titulo_->setText(titulo);
    linea_->setText(linea);
}

void BloqueDeEstado::setOnTap(std::function<void()> onTap) {
    onTap_ = std::move(onTap);
    // The member is tested, not the parameter, which has been moved from. Passing an empty
    // function removes the action and restores the arrow.
    setCursor(onTap_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QString BloqueDeEstado::titulo() const { return titulo_->text(); }
QString BloqueDeEstado::linea() const { return linea_->text(); }

void BloqueDeEstado::paintEvent(QPaintEvent *) {
    // The hover tint marks something that can be tapped, so a block without an action paints
    // nothing even under the pointer.
    if (!onTap_ || !hovered_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::withOpacity(palette::ink, 0.05));
    p.drawRoundedRect(QRectF(rect()), 12, 12);
}

void BloqueDeEstado::mouseReleaseEvent(QMouseEvent *event) {
    // QWidget's handler ignores the event, and Qt then offers it to the parent, which is how a tap
    // on the block reaches the card. With an action of its own the block keeps the event, so one
    // tap never runs both.
    if (!onTap_) {
        QWidget::mouseReleaseEvent(event); // the card's own action, if any
        return;
    }
    // Qt sends the release to the widget that was pressed even if the pointer has left it; the
    // rectangle test lets the user cancel by dragging out.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onTap_();
}

void BloqueDeEstado::enterEvent(QEnterEvent *event) {
    hovered_ = true;
    // The tint depends on hovered_, so each change of it has to request a repaint.
    update();
    QWidget::enterEvent(event);
}

void BloqueDeEstado::leaveEvent(QEvent *event) {
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
}

TarjetaResumen::TarjetaResumen(QWidget *parent) : QWidget(parent) {}

void TarjetaResumen::setAcento(std::optional<QColor> acento) {
    // Two empty accents compare equal, so a state that repeats itself causes no repaint.
    if (acento == acento_) return;
    acento_ = acento;
    update();
}

QColor TarjetaResumen::colorDelBorde() const {
    return acento_ ? palette::withOpacity(*acento_, 0.45) : palette::hairline;
}

void TarjetaResumen::setOnTap(std::function<void()> onTap) {
    onTap_ = std::move(onTap);
    setCursor(onTap_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TarjetaResumen::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colorDelBorde(), 1));
    p.setBrush(Qt::white);
    // A 1-wide pen is centred on its path, so the rectangle is inset by half. On a card 200 wide
    // the path runs from 0.5 to 199.5 and the stroke covers 0 to 200; without the inset its outer
    // half would be clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}

void TarjetaResumen::mouseReleaseEvent(QMouseEvent *event) {
    QWidget::mouseReleaseEvent(event);
    // This also receives releases made over a child block that has no action, with the position
    // already translated to the card's coordinates.
    if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onTap_();
}

namespace {

// A card holding one block, the whole card its tap target.
BloqueDeEstado *tarjetaDeUnBloque(TarjetaResumen *tarjeta, const char *nombre, std::function<void()> onTap) {
    auto *v = new QVBoxLayout(tarjeta);
    v->setContentsMargins(12, 12, 12, 12); // 18 with the block's own 6
    auto *bloque = new BloqueDeEstado(tarjeta);
    bloque->setObjectName(QString::fromLatin1(nombre));
    v->addWidget(bloque);
    // The stretch absorbs spare height, keeping the block at the top when the card is taller than
    // its content.
    v->addStretch(1);
    // The action goes to the card and not to the block, so the margins respond too; the block then
    // shows no hover tint and passes its releases on.
    tarjeta->setOnTap(std::move(onTap));
    return bloque;
}

} // namespace

EstadoCaja::EstadoCaja(std::function<void()> onTap, QWidget *parent) : TarjetaResumen(parent) {
    setObjectName(QStringLiteral("estadoCaja"));
    bloque_ = tarjetaDeUnBloque(this, "caja", std::move(onTap));
}

void EstadoCaja::mostrar(const state::AsyncValue<std::optional<CajaModel>> &estado) {
    if (fallidoSinValor(estado)) {
        bloque_->mostrar(QStringLiteral("lock"), palette::muted, QStringLiteral("Caja"), kSinDatos);
        return;
    }
    const std::optional<CajaModel> *valor = estado.valueOrNull();
    // Two kinds of absence collapse into a null pointer: no value at all, and a value that says
    // there is no register.
    const CajaModel *caja = valor && *valor ? &**valor : nullptr;
    // Loading is tested first, so the title does not claim "cerrada" before an answer has come.
    const QString titulo = estado.isLoading() ? QStringLiteral("Caja")
                           : caja             ? QStringLiteral("Caja abierta")
                                              : QStringLiteral("Caja cerrada");
    if (!caja) {
        bloque_->mostrar(QStringLiteral("lock"), palette::muted, titulo, QStringLiteral("Abrila para empezar a vender"));
        return;
    }
    // An open register may come without its summary, which gets its own text instead of a zero.
    // Dividing by 100.0 keeps the fraction: a total of 123450 becomes 1234.5, where integer
    // division would give 1234.
    const QString linea = caja->resumen
                              ? QStringLiteral("En efectivo: ") + formato::pesos(caja->resumen->totalEfectivo / 100.0)
                              : QStringLiteral("Sin datos del efectivo");
    bloque_->mostrar(QStringLiteral("lock_open"), palette::statusGreen, titulo, linea);
}

EstadoSocios::EstadoSocios(std::function<void()> onTap, QWidget *parent) : TarjetaResumen(parent) {
    setObjectName(QStringLiteral("estadoSocios"));
    bloque_ = tarjetaDeUnBloque(this, "socios", std::move(onTap));
}

void EstadoSocios::mostrar(const state::AsyncValue<VencimientosModel> &estado) {
    const QString icono = QStringLiteral("hourglass_bottom");
    if (fallidoSinValor(estado)) {
        // Clears the accent that an earlier, successful state may have left on the frame.
        setAcento(std::nullopt);
        bloque_->mostrar(icono, palette::muted, QStringLiteral("Vencimientos"), kSinDatos);
        return;
    }
    const VencimientosModel *valor = estado.valueOrNull();
    const qint64 p = valor ? valor->porVencer : 0;
    const qint64 v = valor ? valor->vencidos : 0;
    // Expired outranks about to expire: p = 5 with v = 2 gives red, p = 5 with v = 0 gives amber,
    // and both at 0 give green.
    const QColor color = v >= 1 ? palette::statusRed : p >= 1 ? palette::statusAmber : palette::statusGreen;
    // The frame takes the colour only when there is someone to count, so green stays on the icon
    // and never reaches the border.
    setAcento(p + v >= 1 ? std::optional<QColor>(color) : std::nullopt);
    // The title speaks of p and the line below of v, each on its own. With p = 3 and v = 1 the
    // block reads "3 socios por vencer" over "1 con la cuota vencida", in red.
    const QString titulo = !valor  ? QStringLiteral("Vencimientos")
                           : p == 0 ? QStringLiteral("Nadie vence pronto")
                                    : contados(p, "socio por vencer", "socios por vencer");
    const QString linea =
        v == 0 ? QStringLiteral("Sin cuotas vencidas") : contados(v, "con la cuota vencida", "con la cuota vencida");
    bloque_->mostrar(icono, color, titulo, linea);
}

EstadoAvisos::EstadoAvisos(std::function<void()> onStock, std::function<void()> onAvisos, QWidget *parent)
    : TarjetaResumen(parent) {
    setObjectName(QStringLiteral("estadoAvisos"));
    auto *fila = new QHBoxLayout(this);
    fila->setContentsMargins(12, 12, 12, 12);
    fila->setSpacing(12);
    stock_ = new BloqueDeEstado(this);
    stock_->setObjectName(QStringLiteral("stock"));
    stock_->setOnTap(std::move(onStock));
    avisos_ = new BloqueDeEstado(this);
    avisos_->setObjectName(QStringLiteral("avisos"));
    avisos_->setOnTap(std::move(onAvisos));
    // Equal stretch gives both blocks the same width, and the top alignment keeps their icons
    // level when one text wraps to more lines.
    fila->addWidget(stock_, 1, Qt::AlignTop);
    fila->addWidget(avisos_, 1, Qt::AlignTop);
}

void EstadoAvisos::mostrar(const state::AsyncValue<NotificacionesModel> &estado) {
    const NotificacionesModel *valor = estado.valueOrNull();
    // A failed reading arrives in two ways: as an error with nothing kept, or as a value that
    // carries its own failure flag. Either one must stop here, or the empty counts below would be
    // shown as good news.
    if (fallidoSinValor(estado) || (valor && valor->lecturaFallida)) {
        // Nothing is known: neither "in order" nor a count.
        setAcento(std::nullopt);
        stock_->mostrar(QStringLiteral("inventory_2"), palette::muted, QStringLiteral("Stock"),
                        QStringLiteral("No se pudo leer el stock"));
        avisos_->mostrar(QStringLiteral("notifications"), palette::muted, QStringLiteral("Avisos"),
                         QStringLiteral("No se pudieron leer los avisos"));
        return;
    }
    qint64 s = 0, n = 0;
    bool alerta = false;
    if (valor) {
        // The sums add each notice's cantidad, not the number of notices, and one alert among the
        // stock notices is enough to set the flag. Stock notices of 2 and 1 (the second an alert)
        // plus another kind with 4 give s = 3, n = 4 and a red stock block.
        for (const NotificacionModel &aviso : valor->data) {
            if (aviso.tipo == QLatin1String("stock")) {
                s += aviso.cantidad;
                alerta = alerta || aviso.esAlerta();
            } else {
                n += aviso.cantidad;
            }
        }
    }
    const QColor colorStock = s == 0 ? palette::statusGreen : alerta ? palette::statusRed : palette::statusAmber;
    stock_->mostrar(QStringLiteral("inventory_2"), colorStock,
                    s == 0 ? QStringLiteral("Stock en orden") : contados(s, "producto para reponer", "productos para reponer"),
                    s != 0 ? QStringLiteral("Ver el informe de faltantes") : QStringLiteral("Nada llegó a su mínimo"));
    avisos_->mostrar(QStringLiteral("notifications"), n != 0 ? palette::statusRed : palette::muted,
                     n == 0 ? QStringLiteral("Sin otros avisos") : contados(n, "aviso", "avisos"),
                     QStringLiteral("Notificaciones"));
    // The border follows the stock alone. With s = 0 and n = 4 the notices block turns red while
    // the card keeps its plain border.
    setAcento(s >= 1 ? std::optional<QColor>(alerta ? palette::statusRed : palette::statusAmber) : std::nullopt);
}
