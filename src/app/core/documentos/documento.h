#pragma once

// A document painted to PDF: pages of one format, a header and a footer drawn on every page,
// and a body that flows from page to page (breaking between blocks and between table rows).
//
//   documento::Documento d;
//   d.pagina = documento::Pagina::a4(32);
//   d.encabezado = [](int, int) { return texto("Mi comercio", {18, true}); };
//   d.pie = [](int n, int m) { return texto(paginaDe(n, m), {9}, Alinear::derecha); };
//   d.cuerpo = {texto("..."), tabla(t)};
//   QByteArray pdf = documento::pdf(d, "Rutina");

#include "core/documentos/bloque.h"

#include <QByteArray>
#include <QMarginsF>

#include <functional>
#include <stdexcept>

class QPagedPaintDevice;

namespace documento {

// A document that could not be made (a font asset missing, a text too long for a QR code).
class ErrorDeDocumento : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Pagina {
    double ancho = 0; // points
    double alto = 0;  // points; 0: one page as tall as its content (a roll ticket)
    QMarginsF margenes;

    static Pagina a4(double margen);
    // The 80 mm roll: 226.77 points wide, as long as the content.
    static Pagina rollo80mm(double margen);
};

// Builds the header or footer of page `pagina` (from 1) of `paginas`.
using PorPagina = std::function<Bloque(int pagina, int paginas)>;

struct Documento {
    Pagina pagina;
    PorPagina encabezado; // may be empty
    PorPagina pie;        // may be empty; drawn at the foot of the page
    std::vector<Bloque> cuerpo;
};

// The PDF bytes. Loads the PT Sans faces of the resources; fails with ErrorDeDocumento.
QByteArray pdf(const Documento &documento, const QString &titulo);

// Paints the document as vectors onto `destino` (a PDF writer or a printer, not begun yet),
// every page at the document's own format; the text stays text. Fails with ErrorDeDocumento.
void pintar(const Documento &documento, QPagedPaintDevice &destino, const QString &titulo);

// "Página 2 de 3".
QString paginaDe(int pagina, int paginas);

// Makes sure the document faces (PT Sans regular and bold) are loaded; fails with
// ErrorDeDocumento when an asset cannot be read.
void cargarFuentes();

} // namespace documento
