#pragma once

// Inside the document helper: how a block measures and paints itself.

#include "core/documentos/bloque.h"

#include <QFont>
#include <QHash>
#include <QRectF>
#include <QTransform>

#include <limits>
#include <optional>

class QPainter;
class QTextLayout;

namespace documento {

// Device units per point: text is shaped at this size so that its metrics are exact.
inline constexpr double kUnidadesPorPunto = 100;
inline constexpr double kSinLimite = std::numeric_limits<double>::infinity();

QFont fuente(const Estilo &estilo);

// What a painting block draws on: the painter and the pictures already scaled. Texts are drawn
// in device units (kUnidadesPorPunto per point); the painter stays in those units from one text
// to the next, so a page of texts and rules sets its transform only a few times.
class Lienzo {
public:
    explicit Lienzo(QPainter &painter) : painter_(painter) {}
    // Call once the painter maps points onto the page.
    void empezarPagina();
    // The painter in points.
    QPainter &painter();
    // A laid-out text with its top left corner at `origen` (points).
    void texto(const QTextLayout &layout, QPointF origen, const QColor &color);
    // A filled rectangle (points), drawn without changing the painter's transform.
    void rellenar(const QRectF &area, const QColor &color);
    // The picture at a resolution fit for `puntos`, made once per picture and size.
    QImage imagenPara(const QImage &imagen, QSizeF puntos);

private:
    QPainter &painter_;
    QTransform puntos_;
    bool enUnidades_ = false;
    QHash<QString, QImage> imagenes_;
};

// The places a page break may fall between.
struct Partes {
    std::vector<Bloque> trozos;
    std::optional<Bloque> repetir; // opens every page after the first the block continues on
};

class Nodo {
public:
    virtual ~Nodo() = default;
    // The width it takes when nothing limits it.
    virtual double anchoNatural() const = 0;
    virtual double alto(double ancho) const = 0;
    // `area` is as wide as it was measured for and alto(width) high.
    virtual void pintar(Lienzo &lienzo, const QRectF &area) const = 0;
    virtual Partes partes(const Bloque &self) const { return {{self}, std::nullopt}; }
};

} // namespace documento
