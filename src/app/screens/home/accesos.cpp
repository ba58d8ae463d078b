/*
 * Draws the section shortcuts of the home page and arranges them in a grid. Each AccesoSeccion
 * paints its card and runs its callback on a click, while GrillaDeAccesos owns the cards and
 * places them. setAncho, setAccesos and resizing all end in acomodar, which rebuilds the grid only
 * when the number of columns changes.
 */
#include "screens/home/accesos.h"

#include "core/theme/fonts.h"
#include "core/theme/palette.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/material_icons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The 34 by 34 square in the section's colour at 13 % with the icon (19) in that colour.
class CuadroDeIcono : public QWidget {
public:
    CuadroDeIcono(const QString &icono, const QColor &color, QWidget *parent)
        : QWidget(parent), glyph_(material_icons::glyph(icono)), color_(color) {
        setFixedSize(34, 34);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(palette::withOpacity(color_, 0.13));
        p.drawRoundedRect(QRectF(rect()), 9, 9);
        p.setFont(material_icons::font(19));
        p.setPen(color_);
        p.drawText(rect(), Qt::AlignCenter, glyph_);
    }

private:
    QString glyph_;
    QColor color_;
};

} // namespace

AccesoSeccion::AccesoSeccion(const QString &icono, const QString &etiqueta, const QColor &color,
                             std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), onTap_(std::move(onTap)), etiqueta_(etiqueta) {
    setObjectName(QStringLiteral("acceso"));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(etiqueta);
    // Ignoring the width hint lets the grid decide the column width, so a long label is elided
    // instead of widening its column.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto *fila = new QHBoxLayout(this);
    fila->setContentsMargins(12, 10, 12, 10);
    fila->setSpacing(12);
    fila->addWidget(new CuadroDeIcono(icono, color, this));
    auto *texto = new ElidedLabel(1, this);
    texto->setObjectName(QStringLiteral("etiqueta"));
    QFont negrita(fonts::kFamily);
    negrita.setPixelSize(15);
    negrita.setBold(true);
    texto->setFont(negrita);
    texto->setColor(palette::ink);
    texto->setText(etiqueta);
    fila->addWidget(texto, 1);
}

void AccesoSeccion::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette::hairline, 1));
    p.setBrush(Qt::white);
    // The 1-pixel pen is centred on the outline, so the half-pixel inset keeps the whole border
    // inside the widget: a width of 100 is drawn from 0.5 to 99.5.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

void AccesoSeccion::mouseReleaseEvent(QMouseEvent *event) {
    QWidget::mouseReleaseEvent(event);
    // Releasing outside the card cancels the tap. The callback comes last, so no member is used
    // after it returns.
    if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onTap_();
}

GrillaDeAccesos::GrillaDeAccesos(QWidget *parent) : QWidget(parent), grilla_(new QGridLayout(this)) {
    setObjectName(QStringLiteral("accesos"));
    grilla_->setContentsMargins(0, 0, 0, 0);
    grilla_->setHorizontalSpacing(12);
    grilla_->setVerticalSpacing(12);
}

// The wide layout has 4 columns whatever the width. Otherwise 520 gives 2 and 521 gives 3.
int GrillaDeAccesos::columnasPara(bool ancho, int disponible) {
    if (ancho) return 4;
    return disponible > 520 ? 3 : 2;
}

void GrillaDeAccesos::setAncho(bool ancho) {
    if (ancho == ancho_) return;
    ancho_ = ancho;
    acomodar();
}

void GrillaDeAccesos::setAccesos(std::vector<AccesoSeccion *> accesos) {
    // The grid owns its cards and deletes the previous ones here, so the new list must not contain
    // any of them, nor null pointers.
    for (AccesoSeccion *a : accesos_) delete a;
    accesos_ = std::move(accesos);
    for (AccesoSeccion *a : accesos_) a->setParent(this);
    // columnasPara never returns 0, so this forces acomodar to place the new cards even when the
    // column count is unchanged.
    columnas_ = 0;
    acomodar();
}

void GrillaDeAccesos::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    acomodar();
}

void GrillaDeAccesos::acomodar() {
    const int columnas = columnasPara(ancho_, width());
    if (columnas == columnas_) return;
    columnas_ = columnas;
    for (AccesoSeccion *a : accesos_) grilla_->removeWidget(a);
    // All 4 possible columns are set, so going from 4 to 2 takes the stretch away from columns 2
    // and 3, which would otherwise keep empty space.
    for (int c = 0; c < 4; ++c) grilla_->setColumnStretch(c, c < columnas ? 1 : 0);
    // Rounds up: 7 cards in 3 columns give 9 / 3 = 3 rows, and no cards give 0.
    const int filas = (int(accesos_.size()) + columnas - 1) / columnas;
    // QGridLayout does not shrink its row count, so the stretch row of an earlier arrangement has
    // to be cleared.
    for (int f = 0; f < grilla_->rowCount(); ++f) grilla_->setRowStretch(f, 0);
    grilla_->setRowStretch(filas, 1); // a taller grid keeps its rows together at the top
    for (size_t i = 0; i < accesos_.size(); ++i) {
        // Fills row by row: with 3 columns, card 5 goes to row 1, column 2.
        grilla_->addWidget(accesos_[i], int(i) / columnas, int(i) % columnas);
        // setParent hides a widget, so the cards have to be shown explicitly.
        accesos_[i]->show();
    }
}
