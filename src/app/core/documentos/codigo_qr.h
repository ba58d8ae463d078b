#pragma once

// QR codes: the modules of a text (libqrencode, 8-bit mode) and their painting.

#include <QColor>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace codigo_qr {

enum class Correccion { baja, media, cuartil, alta };

struct Matriz {
    int lado = 0; // modules per side
    std::vector<bool> oscuros; // row by row
    bool oscuro(int x, int y) const { return oscuros[static_cast<size_t>(y * lado + x)]; }
};

// Fails with std::runtime_error when the text cannot be encoded (too long for a QR code).
Matriz codificar(const QString &texto, Correccion correccion = Correccion::baja);

// The dark modules over the square `area`, each run of a row as one rectangle.
std::vector<QRectF> rectangulos(const QRectF &area, const Matriz &matriz);

// `fondo` over the square `area` (nothing for a transparent one), dark modules in black, as one
// shape (no seams between modules).
void pintar(QPainter &painter, const QRectF &area, const Matriz &matriz, const QColor &fondo = Qt::white);

} // namespace codigo_qr
