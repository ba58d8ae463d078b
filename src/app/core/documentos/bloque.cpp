/*
 * Builds a document as a tree of nodes that each answer a natural width and a height for a given
 * width, then paint themselves into a rectangle. Containers repeat while painting the sums they
 * did while measuring, so both passes must use the same widths or the pieces drift apart. Texts
 * keep their layouts between the two passes, and table rows share one description of the table.
 * All drawing goes through Lienzo, which moves the painter between points and text units and needs
 * empezarPagina before a page's first drawing. The functions at the end wrap each node in a
 * Bloque.
 */
#include "core/documentos/codigo_qr.h"
#include "core/documentos/nodo.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

namespace documento {

namespace {

// Text units in one point. Layouts work in text units and everything else in points, so sizes are
// divided by K when they leave a layout and multiplied when they enter one.
constexpr double K = kUnidadesPorPunto;

// Lays `texto` out in lines `ancho` points wide (unbounded: one line per paragraph); answers
// the height in points.
double disponerTexto(QTextLayout &layout, double ancho) {
    layout.beginLayout();
    double y = 0;
    // createLine answers an invalid line once the text is used up. An empty text still yields one
    // line, so it keeps a line's height.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A hair over the width, so a text given exactly its natural width does not wrap.
        line.setLineWidth(std::isinf(ancho) ? 1e9 : ancho * K + 1);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y / K;
}

Qt::Alignment qtAlineacion(Alinear a) {
    switch (a) {
    case Alinear::centro: return Qt::AlignHCenter;
    case Alinear::derecha: return Qt::AlignRight;
    case Alinear::izquierda: break;
    }
    return Qt::AlignLeft;
}

double desplazamiento(double libre, Alinear a) {
    // Content wider than its space starts at the left edge instead of being pushed out over it.
    // With 30 points free, centro moves it by 15 and derecha by 30.
    if (libre <= 0) return 0;
    return a == Alinear::izquierda ? 0 : a == Alinear::centro ? libre / 2 : libre;
}

double desplazamientoV(double libre, AlinearV a) {
    // As with the horizontal offset, content taller than its space stays at the top.
    if (libre <= 0) return 0;
    return a == AlinearV::arriba ? 0 : a == AlinearV::centro ? libre / 2 : libre;
}

// Pictographs (emoji) and the joiners and selectors that build them. The document fonts have
// none, and the colour emoji font's bitmaps do not reach a PDF: they would print as gaps.
bool esEmoji(char32_t c) {
    // Just the mark of a keycap is dropped: "1" followed by U+FE0F and U+20E3 keeps its digit.
    return (c >= 0x1F000 && c <= 0x1FAFF) || c == 0xFE0F || c == 0xFE0E || c == 0x200D || c == 0x20E3 ||
           (c >= 0xE0020 && c <= 0xE007F);
}

// `texto` without emoji; a space left doubled by one is dropped with it.
QString sinEmoji(const QString &texto) {
    QString out;
    out.reserve(texto.size());
    bool quitado = false;
    // Goes by whole code points, because an emoji takes two UTF-16 units and half of one would
    // match no range.
    for (const char32_t c : texto.toUcs4()) {
        if (esEmoji(c)) {
            quitado = true;
            continue;
        }
        // In "a", space, emoji, space, "b" the second space is skipped and "a b" remains; after a
        // leading emoji the space goes too. quitado stays true here, so further spaces in the same
        // run are also dropped.
        if (quitado && c == u' ' && (out.isEmpty() || out.back() == u' ')) continue;
        quitado = false;
        out.append(QString::fromUcs4(&c, 1));
    }
    // A space before a closing emoji has nothing after it to be doubled with, so it is removed
    // here: "Hola" with a space and an emoji ends as "Hola".
    if (quitado && out.endsWith(u' ')) out.chop(1);
    return out;
}

// Shaping dominates the cost of a document: each text is laid out once per width it is asked
// for (its natural width, the width of its cell) and the layout is kept for painting.
class TextoNodo final : public Nodo {
public:
    // QTextLayout breaks lines at U+2028, not at "\n", hence the replacement. Everything later
    // measures and paints this converted text, not the one passed in.
    TextoNodo(QString texto, Estilo estilo, Alinear alinear)
        : texto_(sinEmoji(texto).replace(u'\n', QChar::LineSeparator)), estilo_(std::move(estilo)),
          alinear_(alinear) {}

    double anchoNatural() const override {
        // Measured once with no width limit, so the widest paragraph decides. A throwaway layout
        // without alignment will do, since alignment does not change how long a line is.
        if (!anchoNatural_) {
            QTextLayout layout(texto_, fuente(estilo_));
            disponerTexto(layout, kSinLimite);
            double ancho = 0;
            for (int i = 0; i < layout.lineCount(); ++i) ancho = std::max(ancho, layout.lineAt(i).naturalTextWidth());
            anchoNatural_ = ancho / K;
        }
        return *anchoNatural_;
    }
    double alto(double ancho) const override { return dispuesto(ancho).alto; }
    // The alignment is already inside the layout, so the top left corner is enough. The height of
    // the area is not looked at, and a width already measured reuses that layout.
    void pintar(Lienzo &lienzo, const QRectF &area) const override {
        lienzo.texto(*dispuesto(area.width()).layout, area.topLeft(), estilo_.color);
    }

private:
    // The text laid out for one width. The layout is held by pointer because a QTextLayout cannot
    // be copied, while the entries move about in the vector.
    struct Dispuesto {
        double ancho = 0;
        double alto = 0;
        std::shared_ptr<QTextLayout> layout;
    };

    // The reference holds until the next call, which may add or drop an entry. Widths are compared
    // exactly: one that differs by a rounding error costs another layout but still gives a correct
    // result.
    const Dispuesto &dispuesto(double ancho) const {
        for (const Dispuesto &d : dispuestos_)
            if (d.ancho == ancho) return d;
        auto layout = std::make_shared<QTextLayout>(texto_, fuente(estilo_));
        // Must be set before the lines are made, since it decides wrapping and alignment.
        layout->setTextOption(opcion());
        // Keeps the shaped glyphs after endLayout, so that painting does not shape the text again.
        layout->setCacheEnabled(true);
        const double alto = disponerTexto(*layout, ancho);
        // Widths asked of one text are few; a table cell is asked for one.
        if (dispuestos_.size() >= 4) dispuestos_.erase(dispuestos_.begin());
        dispuestos_.push_back({ancho, alto, std::move(layout)});
        return dispuestos_.back();
    }

    QTextOption opcion() const {
        QTextOption o(qtAlineacion(alinear_));
        // Breaks inside a word when the word alone is wider than the line, so a long code stays
        // within its cell.
        o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        return o;
    }

    QString texto_;
    Estilo estilo_;
    Alinear alinear_;
    // Both caches are filled by const methods without a lock, so one text must not be measured or
    // painted by two threads at once.
    mutable std::optional<double> anchoNatural_;
    mutable std::vector<Dispuesto> dispuestos_;
};

class EspacioNodo final : public Nodo {
public:
    explicit EspacioNodo(double alto) : alto_(alto) {}
    double anchoNatural() const override { return 0; }
    double alto(double) const override { return alto_; }
    void pintar(Lienzo &, const QRectF &) const override {}

private:
    double alto_;
};

// Spans the width it is given but claims none of its own. In a column with an alignment, which
// gives each child its natural width, it therefore gets width 0 and nothing shows.
class ReglaNodo final : public Nodo {
public:
    ReglaNodo(double grosor, QColor color, double banda)
        : grosor_(grosor), color_(std::move(color)), banda_(std::max(banda, grosor)) {}
    double anchoNatural() const override { return 0; }
    double alto(double) const override { return banda_; }
    void pintar(Lienzo &lienzo, const QRectF &area) const override {
        // Centres the line in its band: a thickness of 1 in a band of 10 starts 4.5 below the top.
        // The constructor keeps the band at least as high as the line, so the offset is not
        // negative.
        lienzo.rellenar(QRectF(area.left(), area.top() + (banda_ - grosor_) / 2, area.width(), grosor_), color_);
    }

private:
    double grosor_;
    QColor color_;
    double banda_;
};

class ColumnaNodo final : public Nodo {
public:
    ColumnaNodo(std::vector<Bloque> hijos, std::optional<Alinear> alinear)
        : hijos_(std::move(hijos)), alinear_(alinear) {}

    double anchoNatural() const override {
        double ancho = 0;
        for (const auto &h : hijos_) ancho = std::max(ancho, h.nodo().anchoNatural());
        return ancho;
    }
    double alto(double ancho) const override {
        double total = 0;
        for (const auto &h : hijos_) total += h.nodo().alto(anchoDe(h, ancho));
        return total;
    }
    void pintar(Lienzo &lienzo, const QRectF &area) const override {
        double y = area.top();
        for (const auto &h : hijos_) {
            // Must be the width that alto used for this child; otherwise a text could wrap
            // differently and the children below would overlap or leave gaps.
            const double ancho = anchoDe(h, area.width());
            const double alto = h.nodo().alto(ancho);
            const double x = area.left() + (alinear_ ? desplazamiento(area.width() - ancho, *alinear_) : 0);
            h.nodo().pintar(lienzo, QRectF(x, y, ancho, alto));
            y += alto;
        }
    }

private:
    // With an alignment, a child 80 wide in a column of 200 gets 80, and one of 300 is cut to 200
    // and wraps. Without one, both get 200.
    double anchoDe(const Bloque &hijo, double ancho) const {
        return alinear_ ? std::min(hijo.nodo().anchoNatural(), ancho) : ancho;
    }

    std::vector<Bloque> hijos_;
    std::optional<Alinear> alinear_;
};

// The widths of cells or columns sharing `ancho`: fixed first, then fitted ones in order with
// what is left, then the flexible ones by weight.
std::vector<double> repartir(const std::vector<Ancho> &anchos, const std::vector<double> &naturales, double ancho) {
    // `naturales` runs parallel to `anchos` and is read just for fitted entries. For 200 points
    // with a fixed 50, a fitted one of natural width 60 and flexible weights 1 and 3, 90 points
    // are left and the flexible ones get 22.5 and 67.5.
    std::vector<double> out(anchos.size(), 0);
    double libre = ancho, pesos = 0;
    for (size_t i = 0; i < anchos.size(); ++i) {
        if (anchos[i].tipo == Ancho::Tipo::fijo) {
            out[i] = anchos[i].valor;
            libre -= out[i];
        } else if (anchos[i].tipo == Ancho::Tipo::flexible) {
            pesos += anchos[i].valor;
        }
    }
    for (size_t i = 0; i < anchos.size(); ++i) {
        if (anchos[i].tipo != Ancho::Tipo::ajustado) continue;
        // Fitted entries are served in order, so an early wide one can leave 0 for the next.
        // Flooring `libre` at 0 also keeps the bounds of clamp in order when the fixed widths
        // already exceed the total.
        out[i] = std::clamp(naturales[i], 0.0, std::max(libre, 0.0));
        libre -= out[i];
    }
    // Fixed widths are not shrunk: if they exceed the total, the flexible entries get 0 and the
    // row runs past its width.
    for (size_t i = 0; i < anchos.size(); ++i)
        if (anchos[i].tipo == Ancho::Tipo::flexible && pesos > 0)
            out[i] = std::max(libre, 0.0) * anchos[i].valor / pesos;
    return out;
}

class FilaNodo final : public Nodo {
public:
    FilaNodo(std::vector<Celda> celdas, AlinearV alinear) : celdas_(std::move(celdas)), alinear_(alinear) {}

    // Flexible cells count with their content's width here, although their real share depends on
    // the width the row is given.
    double anchoNatural() const override {
        double total = 0;
        for (const auto &c : celdas_)
            total += c.ancho.tipo == Ancho::Tipo::fijo ? c.ancho.valor : c.bloque.nodo().anchoNatural();
        return total;
    }
    double alto(double ancho) const override {
        const auto anchos = anchosDe(ancho);
        double alto = 0;
        for (size_t i = 0; i < celdas_.size(); ++i) alto = std::max(alto, celdas_[i].bloque.nodo().alto(anchos[i]));
        return alto;
    }
    void pintar(Lienzo &lienzo, const QRectF &area) const override {
        const auto anchos = anchosDe(area.width());
        double x = area.left();
        for (size_t i = 0; i < celdas_.size(); ++i) {
            const Nodo &n = celdas_[i].bloque.nodo();
            const double alto = n.alto(anchos[i]);
            // Each cell is placed by its own height within the row's area; a cell of 10 in an area
            // of 30 moves down 10 when centred.
            n.pintar(lienzo, QRectF(x, area.top() + desplazamientoV(area.height() - alto, alinear_), anchos[i], alto));
            x += anchos[i];
        }
    }

private:
    std::vector<double> anchosDe(double ancho) const {
        std::vector<Ancho> anchos;
        std::vector<double> naturales;
        for (const auto &c : celdas_) {
            anchos.push_back(c.ancho);
            // Natural widths are asked just for fitted cells, because measuring a text costs a
            // layout. The 0 for the others is not read.
            naturales.push_back(c.ancho.tipo == Ancho::Tipo::ajustado ? c.bloque.nodo().anchoNatural() : 0);
        }
        return repartir(anchos, naturales, ancho);
    }

    std::vector<Celda> celdas_;
    AlinearV alinear_;
};

// A box around one block. Painting goes background, content, border, so the border lies over
// content that reaches the edge.
class CajaNodo final : public Nodo {
public:
    CajaNodo(Bloque contenido, Marco marco) : contenido_(std::move(contenido)), marco_(std::move(marco)) {}

    double anchoNatural() const override {
        if (marco_.ancho) return *marco_.ancho;
        return contenido_.nodo().anchoNatural() + marco_.relleno.left() + marco_.relleno.right();
    }
    double alto(double ancho) const override {
        return contenido_.nodo().alto(interior(ancho)) + marco_.relleno.top() + marco_.relleno.bottom();
    }
    void pintar(Lienzo &lienzo, const QRectF &area) const override {
        // The box's own width wins over the one it is given, even when larger, and the box starts
        // at the left of the area.
        const QRectF caja(area.topLeft(), QSizeF(marco_.ancho.value_or(area.width()), area.height()));
        if (marco_.fondo) {
            QPainterPath forma;
            forma.addRoundedRect(caja, marco_.radio, marco_.radio);
            lienzo.painter().fillPath(forma, *marco_.fondo);
        }
        const QMarginsF &r = marco_.relleno;
        const double ancho = interior(area.width());
        contenido_.nodo().pintar(lienzo, QRectF(caja.left() + r.left(), caja.top() + r.top(), ancho,
                                                contenido_.nodo().alto(ancho)));
        if (marco_.borde && marco_.grosorBorde > 0) {
            // In points again: the content may have left the painter in text units.
            QPainter &p = lienzo.painter();
            p.save();
            p.setPen(QPen(*marco_.borde, marco_.grosorBorde));
            p.setBrush(Qt::NoBrush);
            // A stroke is centred on its path, so the path moves in by half the thickness: a
            // border of 2 is inset by 1 and stays within the box.
            const double medio = marco_.grosorBorde / 2;
            p.drawRoundedRect(caja.adjusted(medio, medio, -medio, -medio), marco_.radio, marco_.radio);
            p.restore();
        }
    }

private:
    // The width left for the content, used for both height and painting. Padding wider than the
    // box gives 0 rather than a negative width.
    double interior(double ancho) const {
        return std::max(0.0, marco_.ancho.value_or(ancho) - marco_.relleno.left() - marco_.relleno.right());
    }

    Bloque contenido_;
    Marco marco_;
};

class ImagenNodo final : public Nodo {
public:
    ImagenNodo(QImage imagen, QSizeF caja, Alinear alinear)
        : imagen_(std::move(imagen)), caja_(caja), alinear_(alinear) {}
    double anchoNatural() const override { return std::max(0.0, caja_.width()); }
    double alto(double) const override { return caja_.height(); }
    void pintar(Lienzo &lienzo, const QRectF &area) const override {
        // A null picture paints nothing but still takes up the height of its box; leaving here
        // also avoids dividing by its zero size.
        if (imagen_.isNull()) return;
        const double ancho = caja_.width() > 0 ? std::min(caja_.width(), area.width()) : area.width();
        // The tighter side decides the scale. A picture of 400 by 200 in a box of 100 by 100
        // scales by 0.25 to 100 by 50 and starts 25 below the top. Small pictures are enlarged by
        // the same rule.
        const double escala = std::min(ancho / imagen_.width(), caja_.height() / imagen_.height());
        const QSizeF tamano(imagen_.width() * escala, imagen_.height() * escala);
        const QPointF origen(area.left() + desplazamiento(ancho - tamano.width(), alinear_),
                             area.top() + (caja_.height() - tamano.height()) / 2);
        lienzo.painter().drawImage(QRectF(origen, tamano), lienzo.imagenPara(imagen_, tamano));
    }

private:
    QImage imagen_;
    QSizeF caja_;
    Alinear alinear_;
};

class QrNodo final : public Nodo {
public:
    QrNodo(const QString &contenido, double lado) : matriz_(codigo_qr::codificar(contenido)), lado_(lado) {}
    double anchoNatural() const override { return lado_; }
    double alto(double) const override { return lado_; }
    void pintar(Lienzo &lienzo, const QRectF &area) const override {
        // The modules as rectangles of one path: a PDF page writes each as one short operator.
        QPainter &p = lienzo.painter();
        const QRectF cuadro(area.topLeft(), QSizeF(lado_, lado_));
        // The white ground covers the full square, so the code stays readable over a coloured box.
        p.fillRect(cuadro, Qt::white);
        const std::vector<QRectF> modulos = codigo_qr::rectangulos(cuadro, matriz_);
        // Restores the pen and brush, so that later drawing does not inherit the missing pen.
        p.save();
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRects(modulos.data(), static_cast<int>(modulos.size()));
        p.restore();
    }

private:
    codigo_qr::Matriz matriz_;
    double lado_;
};

// One row of a table (the heading too), with the line under it.
class FilaTablaNodo final : public Nodo {
public:
    // Every row holds the same Tabla, which gives them equal columns and keeps it alive even when
    // a row is placed on a page by itself.
    FilaTablaNodo(std::shared_ptr<const Tabla> tabla, std::vector<Bloque> celdas, std::optional<QColor> fondo)
        : tabla_(std::move(tabla)), celdas_(std::move(celdas)), fondo_(std::move(fondo)) {}

    double anchoNatural() const override {
        double total = 0;
        // Cells beyond the number of columns are ignored here and when measuring and painting; a
        // row with fewer cells leaves the rest blank.
        for (size_t i = 0; i < celdas_.size() && i < tabla_->columnas.size(); ++i)
            total += tabla_->columnas[i].tipo == Ancho::Tipo::fijo ? tabla_->columnas[i].valor
                                                                    : celdas_[i].nodo().anchoNatural() + rellenoH();
        return total;
    }
    double alto(double ancho) const override { return altoContenido(anchosDe(ancho)) + linea(); }
    void pintar(Lienzo &lienzo, const QRectF &area) const override {
        const auto anchos = anchosDe(area.width());
        // Height of the row without its line, so the background ends where the line begins.
        const double contenido = altoContenido(anchos);
        if (fondo_) lienzo.rellenar(QRectF(area.left(), area.top(), area.width(), contenido), *fondo_);
        const QMarginsF &r = tabla_->relleno;
        double x = area.left();
        for (size_t i = 0; i < celdas_.size() && i < anchos.size(); ++i) {
            const double ancho = std::max(0.0, anchos[i] - rellenoH());
            const double alto = celdas_[i].nodo().alto(ancho);
            // Free height of this cell inside the padding. The tallest cell has 0, and the others
            // are shifted by it according to alinearV.
            const double libre = contenido - r.top() - r.bottom() - alto;
            celdas_[i].nodo().pintar(
                lienzo, QRectF(x + r.left(), area.top() + r.top() + desplazamientoV(libre, tabla_->alinearV), ancho, alto));
            x += anchos[i];
        }
        if (tabla_->lineas)
            lienzo.rellenar(QRectF(area.left(), area.top() + contenido, area.width(), tabla_->grosorLineas),
                            *tabla_->lineas);
    }

private:
    double rellenoH() const { return tabla_->relleno.left() + tabla_->relleno.right(); }
    double linea() const { return tabla_->lineas ? tabla_->grosorLineas : 0; }
    std::vector<double> anchosDe(double ancho) const {
        std::vector<Ancho> columnas = tabla_->columnas;
        // Rows are laid out separately, so a fitted column would get a different width in each and
        // the columns would not line up. As flexible with weight 1 the result depends on the
        // table's width alone: 300 points over a fixed 100, a weight of 3 and a fitted column give
        // 100, 150 and 50.
        for (auto &c : columnas)
            if (c.tipo == Ancho::Tipo::ajustado) c = Ancho::flexible();
        return repartir(columnas, std::vector<double>(columnas.size(), 0), ancho);
    }
    double altoContenido(const std::vector<double> &anchos) const {
        double alto = 0;
        for (size_t i = 0; i < celdas_.size() && i < anchos.size(); ++i)
            alto = std::max(alto, celdas_[i].nodo().alto(std::max(0.0, anchos[i] - rellenoH())));
        return alto + tabla_->relleno.top() + tabla_->relleno.bottom();
    }

    std::shared_ptr<const Tabla> tabla_;
    std::vector<Bloque> celdas_;
    std::optional<QColor> fondo_;
};

// Turns the heading and each row into a block of its own, so that a page break can fall between
// rows.
class TablaNodo final : public Nodo {
public:
    explicit TablaNodo(Tabla tabla) {
        auto spec = std::make_shared<const Tabla>(std::move(tabla));
        if (!spec->encabezado.empty())
            encabezado_ = Bloque(std::make_shared<FilaTablaNodo>(spec, spec->encabezado, spec->fondoEncabezado));
        for (const auto &f : spec->filas) filas_.emplace_back(std::make_shared<FilaTablaNodo>(spec, f, std::nullopt));
        repetir_ = spec->repetirEncabezado;
    }

    double anchoNatural() const override {
        double ancho = encabezado_ ? encabezado_->nodo().anchoNatural() : 0;
        for (const auto &f : filas_) ancho = std::max(ancho, f.nodo().anchoNatural());
        return ancho;
    }
    double alto(double ancho) const override {
        double total = encabezado_ ? encabezado_->nodo().alto(ancho) : 0;
        for (const auto &f : filas_) total += f.nodo().alto(ancho);
        return total;
    }
    void pintar(Lienzo &lienzo, const QRectF &area) const override {
        double y = area.top();
        const auto pintarFila = [&](const Bloque &f) {
            const double alto = f.nodo().alto(area.width());
            f.nodo().pintar(lienzo, QRectF(area.left(), y, area.width(), alto));
            y += alto;
        };
        if (encabezado_) pintarFila(*encabezado_);
        for (const auto &f : filas_) pintarFila(f);
    }
    // The heading stays with the first row.
    Partes partes(const Bloque &) const override {
        // Pieces in order, to be placed one after another. A heading and three rows give three
        // pieces: heading with row one, row two, row three. A table with just a heading is one
        // piece, and an empty table gives none.
        Partes p;
        size_t desde = 0;
        if (encabezado_) {
            if (filas_.empty()) {
                p.trozos.push_back(*encabezado_);
            } else {
                p.trozos.push_back(columna({*encabezado_, filas_.front()}));
                desde = 1;
            }
            // Handed over apart from the pieces, since it is to be painted again on following
            // pages and is already part of the first piece.
            if (repetir_) p.repetir = encabezado_;
        }
        for (size_t i = desde; i < filas_.size(); ++i) p.trozos.push_back(filas_[i]);
        return p;
    }

private:
    std::optional<Bloque> encabezado_;
    std::vector<Bloque> filas_;
    bool repetir_ = false;
};

} // namespace

void Lienzo::empezarPagina() {
    // Takes the painter's current transform as the one for points, so it must be called while that
    // transform is in force. With the text scale still applied, every later size on the page would
    // be wrong.
    puntos_ = painter_.transform();
    enUnidades_ = false;
}

// Gives the painter in points. Ask for it again after painting any text: texto changes the
// transform of the same painter, so a reference taken earlier would then draw in text units.
QPainter &Lienzo::painter() {
    if (enUnidades_) {
        painter_.setTransform(puntos_);
        enUnidades_ = false;
    }
    return painter_;
}

void Lienzo::texto(const QTextLayout &layout, QPointF origen, const QColor &color) {
    if (!enUnidades_) {
        // The scale is applied before the page's transform, so K text units become one point. It
        // stays on after the text, which spares a run of texts from switching back and forth.
        painter_.setTransform(QTransform::fromScale(1 / K, 1 / K) * puntos_);
        enUnidades_ = true;
    }
    if (painter_.pen().style() != Qt::SolidLine || painter_.pen().color() != color) painter_.setPen(color);
    layout.draw(&painter_, origen * K);
}

void Lienzo::rellenar(const QRectF &area, const QColor &color) {
    // Draws in whichever units are active instead of switching, so a row's background between two
    // texts does not change the transform. A width of 10 points is passed as 10 * K while text
    // units are on.
    const double escala = enUnidades_ ? K : 1;
    painter_.fillRect(QRectF(area.topLeft() * escala, area.size() * escala), color);
}

QImage Lienzo::imagenPara(const QImage &imagen, QSizeF puntos) {
    // 300 pixels per inch is plenty on paper.
    const QSize pixeles = (puntos * (300.0 / 72.0)).toSize().expandedTo(QSize(1, 1));
    // Pictures are not enlarged here: one with no more pixels than the target on both sides is
    // returned as it is, and drawing stretches it. At 72 by 36 points the target is 300 by 150
    // pixels, so a picture of 1200 by 600 is reduced.
    if (pixeles.width() >= imagen.width() && pixeles.height() >= imagen.height()) return imagen;
    // Copies of a QImage that share their pixels have the same cacheKey, so a logo repeated at one
    // size is scaled once. Another size gets its own entry.
    const QString clave = QStringLiteral("%1:%2x%3").arg(imagen.cacheKey()).arg(pixeles.width()).arg(pixeles.height());
    auto it = imagenes_.find(clave);
    if (it == imagenes_.end())
        it = imagenes_.insert(clave, imagen.scaled(pixeles, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return *it;
}

Bloque texto(const QString &texto, const Estilo &estilo, Alinear alinear) {
    return Bloque(std::make_shared<TextoNodo>(texto, estilo, alinear));
}
Bloque espacio(double alto) { return Bloque(std::make_shared<EspacioNodo>(alto)); }
Bloque regla(double grosor, const QColor &color, double banda) {
    return Bloque(std::make_shared<ReglaNodo>(grosor, color, banda));
}
Bloque columna(std::vector<Bloque> hijos, std::optional<Alinear> alinear) {
    return Bloque(std::make_shared<ColumnaNodo>(std::move(hijos), alinear));
}
Bloque fila(std::vector<Celda> celdas, AlinearV alinear) {
    return Bloque(std::make_shared<FilaNodo>(std::move(celdas), alinear));
}
Bloque caja(Bloque contenido, const Marco &marco) { return Bloque(std::make_shared<CajaNodo>(std::move(contenido), marco)); }
Bloque imagen(const QImage &imagen, QSizeF caja, Alinear alinear) {
    return Bloque(std::make_shared<ImagenNodo>(imagen, caja, alinear));
}
// The code is computed here, so a text too long for it throws now rather than during painting.
Bloque qr(const QString &contenido, double lado) { return Bloque(std::make_shared<QrNodo>(contenido, lado)); }
Bloque tabla(Tabla tabla) { return Bloque(std::make_shared<TablaNodo>(std::move(tabla))); }

} // namespace documento
