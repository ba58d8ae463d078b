#pragma once

// QR codes: the modules of a text (libqrencode, 8-bit mode) and their painting.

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

// White square over `area`, dark modules in black, as one shape (no seams between modules).
void pintar(QPainter &painter, const QRectF &area, const Matriz &matriz);

} // namespace codigo_qr
