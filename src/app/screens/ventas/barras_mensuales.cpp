/*
 * Paints the monthly chart by hand, with no child widgets. setMeses() stores the list and asks for
 * a repaint; paintEvent() then derives everything from that list and the current width, so a
 * resize needs no recalculated state. The static helpers turn one month into its bar share, amount
 * and name.
 */
#include "screens/ventas/barras_mensuales.h"

#include "core/async/timers.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Pixel heights. The 110 of the bar area include the label's 16 and the gap of 4, which leaves 90
// for the tallest bar; with the 1 px line and the 22 for the month name the widget asks for 133.
constexpr int kAltoBarras = 110;
constexpr int kAltoEtiqueta = 16;
constexpr int kSeparacion = 4;
constexpr int kAltoMes = 22;
const QColor kAcento(0x1F, 0xA6, 0xA6);
const QColor kGrisTendencia(0x5B, 0x63, 0x86);

} // namespace

BarrasMensuales::BarrasMensuales(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("barrasMensuales"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BarrasMensuales::setMeses(std::vector<EstadisticaMensualModel> meses) {
    meses_ = std::move(meses);
    update();
}

// For example 5000 of 20000 gives 0.25. A negative total is clamped up to 0.02, and the early
// return keeps a maximum of 0 out of the division.
double BarrasMensuales::proporcion(qint64 total, qint64 maximo) {
    if (maximo <= 0) return 0.02;
    return std::clamp(double(total) / double(maximo), 0.02, 1.0);
}

QString BarrasMensuales::etiquetaDeMonto(qint64 centavos) {
    if (centavos == 0) return QString();
    // Floor of (cents + 50) / 100: halves go up, also for negative totals.
    const qint64 mas = centavos + 50;
    // Integer division truncates toward zero, so the negative branch rounds away from zero to get
    // a true floor: -150 cents gives mas = -100 and "$-1", -151 gives -101 and "$-2". On the
    // positive side 1250 gives 1300 / 100 = 13.
    const qint64 pesos = mas >= 0 ? mas / 100 : -((-mas + 99) / 100);
    return QStringLiteral("$") + QString::number(pesos);
}

QString BarrasMensuales::nombreCorto(qint64 mes) {
    static const char *const nombres[] = {"Ene", "Feb", "Mar", "Abr", "May", "Jun",
                                          "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};
    return mes >= 1 && mes <= 12 ? QString::fromLatin1(nombres[mes - 1]) : QString();
}

QSize BarrasMensuales::sizeHint() const { return QSize(360, kAltoBarras + 1 + kAltoMes); }
QSize BarrasMensuales::minimumSizeHint() const { return QSize(120, kAltoBarras + 1 + kAltoMes); }

void BarrasMensuales::paintEvent(QPaintEvent *) {
    // Also keeps the column width below from dividing by zero months.
    if (meses_.empty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Starting at 0 means that a list without positive totals leaves the maximum at 0, and each
    // bar gets the minimum sliver.
    qint64 maximo = 0;
    for (const auto &m : meses_) maximo = std::max(maximo, m.total);
    const double ancho = double(width()) / double(meses_.size());
    QFont normal = font();
    normal.setPixelSize(11);
    QFont negrita = normal;
    negrita.setBold(true);
    // Read on each paint, so the highlighted month follows the clock at the next repaint.
    const QDate hoy = async::now().date();

    for (size_t i = 0; i < meses_.size(); ++i) {
        const EstadisticaMensualModel &m = meses_[i];
        const bool actual = m.anio == hoy.year() && m.mes == hoy.month();
        const QRectF columna(i * ancho, 0, ancho, kAltoBarras);
        const QRectF etiqueta(columna.left(), 0, ancho, kAltoEtiqueta);
        p.setFont(actual ? negrita : normal);
        p.setPen(actual ? QColor(0x1B, 0x1C, 0x22) : kGrisTendencia);
        p.drawText(etiqueta, Qt::AlignHCenter | Qt::AlignBottom, etiquetaDeMonto(m.total));

        // The bar fills its share of what the label leaves below it.
        const double espacio = kAltoBarras - kAltoEtiqueta - kSeparacion;
        // With 90 px of space, a share of 0.25 is 22.5 px high and the minimum share 1.8 px.
        const double alto = espacio * proporcion(m.total, maximo);
        // The bar takes 60 % of its column until the column reaches 60 px, then stays at 36.
        const double anchoBarra = std::min(ancho * 0.6, 36.0);
        const QRectF barra(columna.center().x() - anchoBarra / 2, kAltoBarras - alto, anchoBarra, alto);
        QColor color = kAcento;
        if (!actual) color.setAlphaF(0.4);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawRoundedRect(barra, 3, 3);

        const QRectF mes(columna.left(), kAltoBarras + 1, ancho, kAltoMes);
        p.setFont(actual ? negrita : normal);
        p.setPen(actual ? kAcento : kGrisTendencia);
        p.drawText(mes, Qt::AlignCenter, nombreCorto(m.mes));
    }
    // Drawn after the bars, which end at y = 110. The half pixel centres the 1 px pen on the row
    // between the bars and the month names.
    p.setPen(QPen(QColor(0xDD, 0xE0, 0xEC), 1));
    p.drawLine(QPointF(0, kAltoBarras + 0.5), QPointF(width(), kAltoBarras + 0.5));
}
