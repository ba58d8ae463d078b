#pragma once

// The pieces documents are made of: texts in PT Sans, gaps, rules, rows and columns, framed
// boxes, pictures, QR codes and tables. Sizes are PDF points. Blocks are immutable values;
// documento::pdf lays them out and paints them (see documento.h).
//
//   using namespace documento;
//   Bloque b = columna({texto("Factura B", {13, true}), regla(0.5, gris),
//                       fila({{Ancho::flexible(), texto("TOTAL")},
//                             {Ancho::ajustado(), texto("$ 100", {}, Alinear::derecha)}})});

#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace documento {

class Nodo;

enum class Alinear { izquierda, centro, derecha };
enum class AlinearV { arriba, centro, abajo };

struct Estilo {
    double tamano = 10;
    bool negrita = false;
    bool cursiva = false;
    QColor color = QColor(0, 0, 0);
};

class Bloque {
public:
    explicit Bloque(std::shared_ptr<const Nodo> nodo) : nodo_(std::move(nodo)) {}
    const Nodo &nodo() const { return *nodo_; }

private:
    std::shared_ptr<const Nodo> nodo_;
};

// How wide a row's cell or a table's column is.
struct Ancho {
    enum class Tipo { fijo, flexible, ajustado };
    Tipo tipo = Tipo::flexible;
    double valor = 1; // points when fixed, weight when flexible

    static Ancho fijo(double puntos) { return {Tipo::fijo, puntos}; }
    // A share of what the fixed and fitted cells leave, by weight.
    static Ancho flexible(double peso = 1) { return {Tipo::flexible, peso}; }
    // As wide as its content, at most what is left (rows only; a table takes it as flexible).
    static Ancho ajustado() { return {Tipo::ajustado, 0}; }
};

struct Celda {
    Ancho ancho;
    Bloque bloque;
};

// The frame of a box.
struct Marco {
    QMarginsF relleno;
    std::optional<QColor> fondo;
    std::optional<QColor> borde;
    double grosorBorde = 0;
    double radio = 0;
    std::optional<double> ancho; // the box's own outer width; none: the width it is given
};

struct Tabla {
    std::vector<Ancho> columnas;
    std::vector<Bloque> encabezado; // empty: no heading row
    std::vector<std::vector<Bloque>> filas;
    QMarginsF relleno; // inside every cell
    std::optional<QColor> fondoEncabezado;
    // A line under every row, the heading included; never above the first nor between columns.
    std::optional<QColor> lineas;
    double grosorLineas = 1;
    AlinearV alinearV = AlinearV::arriba;
    // Pages break between rows; the heading opens every page the table continues on.
    bool repetirEncabezado = false;
};

// Text wrapped at word boundaries to the width it is given; "\n" starts a new line.
Bloque texto(const QString &texto, const Estilo &estilo = {}, Alinear alinear = Alinear::izquierda);
Bloque espacio(double alto);
// A horizontal line across the width, centred in a band `banda` high (at least `grosor`).
Bloque regla(double grosor, const QColor &color, double banda = 0);
// Blocks one under the other. Without `alinear` each takes the whole width; with it, each is
// as wide as its content and placed at that side.
Bloque columna(std::vector<Bloque> hijos, std::optional<Alinear> alinear = std::nullopt);
Bloque fila(std::vector<Celda> celdas, AlinearV alinear = AlinearV::arriba);
Bloque caja(Bloque contenido, const Marco &marco);
// The picture scaled to fit the box, keeping its proportions, centred vertically. A box width
// of 0 takes the width it is given.
Bloque imagen(const QImage &imagen, QSizeF caja, Alinear alinear = Alinear::centro);
// A QR code of `contenido` (error correction low), black on white, `lado` points square.
Bloque qr(const QString &contenido, double lado);
Bloque tabla(Tabla tabla);

} // namespace documento
