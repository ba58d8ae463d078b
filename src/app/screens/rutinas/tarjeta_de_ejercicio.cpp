/*
 * Draws an exercise card in two layers and turns a click on it into a callback. The card paints
 * its box, name and group; the picture is a child widget, and a transparent child stacked above it
 * paints the badge and check mark, since what the card paints itself lies under its children. Both
 * layers read the same exercise and selected flag, so a change of selection repaints both. The
 * children have no layout: the resize handler keeps them fitted to the card.
 */
#include "screens/rutinas/tarjeta_de_ejercicio.h"

#include "core/catalogo/ejercicios.h"
#include "core/theme/palette.h"
#include "core/widgets/material_icons.h"
#include "screens/rutinas/ejercicio_imagen.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace {

constexpr int kMargen = 10;
constexpr int kAltoFoto = 90;
const QColor kNaranja(0xFF, 0x70, 0x0F);

// `texto` in at most `lineas` lines of `ancho`, the last one cut with an ellipsis.
QStringList enLineas(const QString &texto, const QFont &fuente, int ancho, int lineas) {
    // QTextLayout does the word wrapping: each createLine() takes up the text where the previous
    // line ended, and an invalid line means the text is used up. An empty result is possible, so
    // callers must not count on a first line.
    QTextLayout layout(texto, fuente);
    layout.beginLayout();
    QStringList out;
    while (true) {
        QTextLine linea = layout.createLine();
        if (!linea.isValid()) break;
        linea.setLineWidth(ancho);
        // On the last allowed line the whole remaining text is elided, not just the part that
        // fits: with two lines allowed, the second starts from everything the first left over.
        if (out.size() + 1 == lineas) {
            const QString resto = texto.mid(linea.textStart());
            out << QFontMetrics(fuente).elidedText(resto, Qt::ElideRight, ancho);
            break;
        }
        // Wrapping leaves the space at the break inside the line, so it is trimmed off.
        out << texto.mid(linea.textStart(), linea.textLength()).trimmed();
    }
    layout.endLayout();
    return out;
}

// Above the picture: the "Propio" badge and the selection's check mark.
class MarcasDeTarjeta : public QWidget {
public:
    explicit MarcasDeTarjeta(TarjetaDeEjercicio *tarjeta) : QWidget(tarjeta), tarjeta_(tarjeta) {
        // This widget covers the whole card; without the attribute it would take the clicks meant
        // for the card below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const EjercicioElegido &ejercicio = tarjeta_->ejercicio();
        const bool seleccionada = tarjeta_->seleccionada();
        if (ejercicio.ejercicioId) {
            QFont insignia = font();
            insignia.setPixelSize(11);
            insignia.setBold(true);
            const QString texto = QStringLiteral("Propio");
            // The badge is as wide as its text plus 6 on either side, and starts at 16,16, which
            // is 6 inside the picture's corner.
            const QRectF r(kMargen + 6, kMargen + 6, QFontMetrics(insignia).horizontalAdvance(texto) + 12, 20);
            p.setPen(Qt::NoPen);
            p.setBrush(kNaranja);
            p.drawRoundedRect(r, 6, 6);
            p.setFont(insignia);
            p.setPen(Qt::white);
            p.drawText(r, Qt::AlignCenter, texto);
        }
        if (seleccionada) {
            // Placed from the right edge so it follows the card's width: at 240 wide the mark
            // starts at x 202 and ends at 226, 4 short of the picture's edge.
            const QRectF marca(width() - kMargen - 28, kMargen + 4, 24, 24);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            // A white disc of 18 behind the 24 glyph, so the picture does not show through the
            // check mark's cut-out and the disc does not stick out around it.
            p.drawEllipse(marca.adjusted(3, 3, -3, -3));
            p.setFont(material_icons::font(24));
            p.setPen(palette::primary);
            p.drawText(marca, Qt::AlignCenter, material_icons::glyph(QStringLiteral("check_circle")));
        }
    }

private:
    TarjetaDeEjercicio *tarjeta_;
};

} // namespace

TarjetaDeEjercicio::TarjetaDeEjercicio(EjercicioElegido ejercicio, std::function<void()> alTocar, QWidget *parent)
    : QWidget(parent), ejercicio_(std::move(ejercicio)), alTocar_(std::move(alTocar)) {
    setObjectName(QStringLiteral("tarjeta"));
    setAccessibleName(ejercicio_.nombre);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(196);
    setMinimumWidth(150);
    setMaximumWidth(240);
    // Stays empty when the catalogue has no exercise under this code; the picture widget then gets
    // only the id and the image flag.
    std::optional<QString> asset;
    if (const EjercicioBase *e = ejercicios::ejercicioBase(ejercicio_.codigo)) asset = e->imagen();
    auto *foto = foto_ = new EjercicioImagen(
        {.asset = asset, .ejercicioId = ejercicio_.ejercicioId, .tieneImagen = ejercicio_.tieneImagen, .alto = kAltoFoto}, this);
    foto->setAttribute(Qt::WA_TransparentForMouseEvents);
    foto->move(kMargen, kMargen);
    // The width for a card at its maximum, 240 less two margins of 10; resizeEvent replaces it
    // with the real one.
    foto->setFixedWidth(220);
    marcas_ = new MarcasDeTarjeta(this);
    marcas_->raise();
}

void TarjetaDeEjercicio::setSeleccionada(bool seleccionada) {
    if (seleccionada_ == seleccionada) return;
    seleccionada_ = seleccionada;
    update();
    marcas_->update();
}

void TarjetaDeEjercicio::mouseReleaseEvent(QMouseEvent *event) {
    QWidget::mouseReleaseEvent(event);
    // The position is relative to the card, so a press dragged off it and released outside does
    // not count as a tap. The callback comes last, and nothing of the card is used after it.
    if (alTocar_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) alTocar_();
}

void TarjetaDeEjercicio::resizeEvent(QResizeEvent *) {
    foto_->setFixedWidth(width() - 2 * kMargen);
    marcas_->setGeometry(rect());
}

void TarjetaDeEjercicio::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal borde = seleccionada_ ? 2 : 1;
    // A pen is drawn centred on its path, so the box is inset by half the border: 1 when selected,
    // 0.5 when not. Otherwise the outer half would be clipped.
    const QRectF caja = QRectF(rect()).adjusted(borde / 2, borde / 2, -borde / 2, -borde / 2);
    p.setPen(QPen(seleccionada_ ? palette::primary : palette::hairline, borde));
    p.setBrush(seleccionada_ ? palette::withOpacity(palette::lavender, 0.45) : QColor(Qt::white));
    p.drawRoundedRect(caja, 12, 12);

    // The text starts below the picture, at 10 + 90 + 8 = 108, and y then moves down a line for
    // each line of the name, so the group sits right under a short name.
    int y = kMargen + kAltoFoto + 8;
    const int ancho = width() - 2 * kMargen;
    QFont nombre = font();
    nombre.setPixelSize(14);
    nombre.setWeight(QFont::DemiBold);
    p.setFont(nombre);
    p.setPen(palette::ink);
    const int altoLinea = QFontMetrics(nombre).height();
    for (const QString &linea : enLineas(ejercicio_.nombre, nombre, ancho, 2)) {
        p.drawText(QRect(kMargen, y, ancho, altoLinea), Qt::AlignLeft | Qt::AlignVCenter, linea);
        y += altoLinea;
    }
    if (ejercicio_.grupo) {
        QFont grupo = font();
        grupo.setPixelSize(12);
        p.setFont(grupo);
        p.setPen(palette::muted);
        p.drawText(QRect(kMargen, y + 2, ancho, QFontMetrics(grupo).height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(grupo).elidedText(*ejercicio_.grupo, Qt::ElideRight, ancho));
    }
}
