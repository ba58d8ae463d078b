/*
 * Encodes a text with libqrencode into a square grid of modules and turns that grid into shapes.
 * The dark modules of a row are joined into runs, which pintar fills as one path and other callers
 * can draw in their own way.
 */
#include "core/documentos/codigo_qr.h"

#include <QPainter>
#include <QPainterPath>

#include <qrencode.h>

#include <memory>
#include <stdexcept>

namespace codigo_qr {

Matriz codificar(const QString &texto, Correccion correccion) {
    // Indexed by the value of Correccion, so both must keep the same order.
    static constexpr QRecLevel niveles[] = {QR_ECLEVEL_L, QR_ECLEVEL_M, QR_ECLEVEL_Q, QR_ECLEVEL_H};
    const QByteArray bytes = texto.toUtf8();
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(static_cast<int>(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()),
                          0, niveles[static_cast<int>(correccion)]),
        &QRcode_free);
    if (!code) throw std::runtime_error("No se pudo generar el código QR");
    Matriz m;
    m.lado = code->width;
    m.oscuros.resize(static_cast<size_t>(m.lado) * static_cast<size_t>(m.lado));
    // The lowest bit of each byte is the colour, 1 for dark; the other bits describe the module's
    // role.
    for (size_t i = 0; i < m.oscuros.size(); ++i) m.oscuros[i] = (code->data[i] & 1) != 0;
    return m;
}

std::vector<QRectF> rectangulos(const QRectF &area, const Matriz &m) {
    std::vector<QRectF> out;
    if (m.lado == 0) return out;
    const double modulo = area.width() / m.lado;
    for (int y = 0; y < m.lado; ++y) {
        for (int x = 0; x < m.lado;) {
            if (!m.oscuro(x, y)) {
                ++x;
                continue;
            }
            const int desde = x;
            while (x < m.lado && m.oscuro(x, y)) ++x;
            // With a module of 4 points, dark modules 3 to 5 become one rectangle 12 from the left
            // and 12 wide.
            out.emplace_back(area.left() + desde * modulo, area.top() + y * modulo, (x - desde) * modulo, modulo);
        }
    }
    return out;
}

void pintar(QPainter &painter, const QRectF &area, const Matriz &m, const QColor &fondo) {
    if (fondo.alpha() > 0) painter.fillRect(area, fondo);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const QRectF &r : rectangulos(area, m)) path.addRect(r);
    if (!path.isEmpty()) painter.fillPath(path, Qt::black);
}

} // namespace codigo_qr
