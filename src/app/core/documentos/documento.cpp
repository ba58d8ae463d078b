/*
 * Lays a document out into pages and paints them on a paged device, or into PDF bytes. Layout and
 * painting are separate phases: paginar repeats Paginador until the page count settles, then
 * PintorDePaginas keeps the finished pages and paints one per call to siguiente. pintar drives
 * that painter to the end, and pdf wraps it in an in-memory writer. cargarFuentes has to run
 * before layout, because fuente builds fonts from the family name it stores. Layout works in
 * points; the painter's scale turns them into device units.
 */
#include "core/documentos/documento.h"

#include "core/documentos/nodo.h"
#include "core/documentos/pintor_de_paginas.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace documento {

namespace {

constexpr double kPuntosPorMilimetro = 72.0 / 25.4;

// Empty until cargarFuentes has succeeded, which is also how that function knows whether it has
// work to do.
QString &familiaCargada() {
    static QString familia;
    return familia;
}

struct Colocado {
    Bloque bloque;
    double y = 0; // from the top of the body
    double alto = 0;
};

struct PaginaArmada {
    std::optional<Bloque> encabezado, pie;
    double altoEncabezado = 0, altoPie = 0;
    std::vector<Colocado> cuerpo;
    double altoCuerpo = 0;
};

// One layout pass that assumes a total of `paginas` pages. armar moves the result out, so an
// instance serves for a single pass, and the document must outlive it.
class Paginador {
public:
    Paginador(const Documento &d, int paginas) : d_(d), paginas_(paginas), ancho_(anchoUtil(d.pagina)) {}

    std::vector<PaginaArmada> armar() {
        nueva();
        for (const Bloque &b : d_.cuerpo) {
            const Partes partes = b.nodo().partes(b);
            for (size_t i = 0; i < partes.trozos.size(); ++i) {
                const double alto = partes.trozos[i].nodo().alto(ancho_);
                // A piece that does not fit opens a new page, except when the body is still empty:
                // a piece taller than a page is placed there anyway, since another page would give
                // it no more room.
                if (!cabe(alto) && !paginas_armadas_.back().cuerpo.empty()) {
                    nueva();
                    // With i > 0 the block began on an earlier page, so its repeated opening goes
                    // first; a block whose first piece moves to the new page needs none.
                    if (i > 0 && partes.repetir) colocar(*partes.repetir, partes.repetir->nodo().alto(ancho_));
                }
                colocar(partes.trozos[i], alto);
            }
        }
        return std::move(paginas_armadas_);
    }

    // Shared with pintarPagina, so blocks are painted at the width they were measured for.
    static double anchoUtil(const Pagina &p) { return p.ancho - p.margenes.left() - p.margenes.right(); }

private:
    // Header and footer are built and measured for each page, because their height may depend on
    // the page number and reduces the room for the body.
    void nueva() {
        PaginaArmada p;
        const int n = static_cast<int>(paginas_armadas_.size()) + 1;
        if (d_.encabezado) {
            p.encabezado = d_.encabezado(n, paginas_);
            p.altoEncabezado = p.encabezado->nodo().alto(ancho_);
        }
        if (d_.pie) {
            p.pie = d_.pie(n, paginas_);
            p.altoPie = p.pie->nodo().alto(ancho_);
        }
        paginas_armadas_.push_back(std::move(p));
    }
    // A page height of 0 never breaks, which gives a roll its single page. On A4 with margins of
    // 32, a header of 40 and a footer of 20, the body has 841.89 - 64 - 60 = 717.89 points; the
    // small tolerance absorbs rounding in the summed heights.
    bool cabe(double alto) const {
        if (d_.pagina.alto <= 0) return true;
        const PaginaArmada &p = paginas_armadas_.back();
        const double libre = d_.pagina.alto - d_.pagina.margenes.top() - d_.pagina.margenes.bottom() -
                             p.altoEncabezado - p.altoPie - p.altoCuerpo;
        return alto <= libre + 1e-6;
    }
    void colocar(const Bloque &b, double alto) {
        PaginaArmada &p = paginas_armadas_.back();
        p.cuerpo.push_back({b, p.altoCuerpo, alto});
        p.altoCuerpo += alto;
    }

    const Documento &d_;
    int paginas_;
    double ancho_;
    std::vector<PaginaArmada> paginas_armadas_;
};

// Pages whose headers and footers know the final page count (they may change its height).
std::vector<PaginaArmada> paginar(const Documento &d) {
    // The first pass assumes one page. If it yields 3, the second runs with 3 and is kept if it
    // yields 3 again; the limit of four passes stops a count that keeps changing.
    int paginas = 1;
    std::vector<PaginaArmada> armadas;
    for (int intento = 0; intento < 4; ++intento) {
        armadas = Paginador(d, paginas).armar();
        if (static_cast<int>(armadas.size()) == paginas) break;
        paginas = static_cast<int>(armadas.size());
    }
    return armadas;
}

// The body stacks down from the header while the footer is placed up from the bottom edge.
// altoPagina is passed in because a roll's own height is 0.
void pintarPagina(Lienzo &lienzo, const Documento &d, const PaginaArmada &p, double altoPagina) {
    const QMarginsF &m = d.pagina.margenes;
    const double ancho = Paginador::anchoUtil(d.pagina);
    if (p.encabezado) p.encabezado->nodo().pintar(lienzo, QRectF(m.left(), m.top(), ancho, p.altoEncabezado));
    const double cuerpo = m.top() + p.altoEncabezado;
    for (const Colocado &c : p.cuerpo) c.bloque.nodo().pintar(lienzo, QRectF(m.left(), cuerpo + c.y, ancho, c.alto));
    if (p.pie)
        p.pie->nodo().pintar(lienzo, QRectF(m.left(), altoPagina - m.bottom() - p.altoPie, ancho, p.altoPie));
}

} // namespace

QFont fuente(const Estilo &estilo) {
    QFont f(familiaCargada());
    // Pixel sizes are whole and must be above zero, hence the rounding and the minimum of 1. A 9
    // point text becomes 900 pixels.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(estilo.tamano * kUnidadesPorPunto))));
    f.setBold(estilo.negrita);
    f.setItalic(estilo.cursiva);
    f.setHintingPreference(QFont::PreferNoHinting);
    // Any letter spacing turns ligatures off, so "fi" stays two letters a reader can search.
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.0 / 64);
    return f;
}

void cargarFuentes() {
    if (!familiaCargada().isEmpty()) return;
    QString familia;
    for (const char *asset : {":/assets/fonts/PT_Sans-Web-Regular.ttf", ":/assets/fonts/PT_Sans-Web-Bold.ttf"}) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(asset));
        const QStringList familias = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (familias.isEmpty())
            throw ErrorDeDocumento(QStringLiteral("No se pudo cargar la fuente %1").arg(QLatin1String(asset)).toStdString());
        familia = familias.front();
    }
    // Stored only after both faces have loaded, so a failure leaves the name empty and a later
    // call tries again.
    familiaCargada() = familia;
}

// 210 x 297 mm expressed in points.
Pagina Pagina::a4(double margen) { return {595.28, 841.89, QMarginsF(margen, margen, margen, margen)}; }

Pagina Pagina::rollo80mm(double margen) {
    return {80 * kPuntosPorMilimetro, 0, QMarginsF(margen, margen, margen, margen)};
}

QString paginaDe(int pagina, int paginas) { return QStringLiteral("Página %1 de %2").arg(pagina).arg(paginas); }

// Holds references to the document and the device, so both must outlive the painter. lienzo refers
// to painter and is declared after it, so it is destroyed first.
struct PintorDePaginas::Estado {
    Estado(const Documento &d, QPagedPaintDevice &x) : documento(d), destino(x) {}
    const Documento &documento;
    QPagedPaintDevice &destino;
    std::vector<PaginaArmada> paginas;
    double alto = 0;
    double escala = 1; // points to device units
    QPainter painter;
    std::unique_ptr<Lienzo> lienzo;
    size_t siguiente = 0;
};

PintorDePaginas::PintorDePaginas(const Documento &d, QPagedPaintDevice &destino, const QString &titulo)
    : e_(std::make_unique<Estado>(d, destino)) {
    cargarFuentes();
    e_->paginas = paginar(d);
    e_->alto = d.pagina.alto;
    // A roll takes its height from its only page, which exists even for an empty body. Margins of
    // 10, a header of 30, a body of 200 and a footer of 20 give 270 points.
    if (e_->alto <= 0) {
        const PaginaArmada &p = e_->paginas.front();
        e_->alto = d.pagina.margenes.top() + p.altoEncabezado + p.altoCuerpo + p.altoPie + d.pagina.margenes.bottom();
    }
    // ExactMatch keeps the computed size from being swapped for a similar standard one. The device
    // margins are zero because pintarPagina already adds the document's own.
    const QPageSize tamano(QSizeF(d.pagina.ancho / kPuntosPorMilimetro, e_->alto / kPuntosPorMilimetro),
                           QPageSize::Millimeter, titulo, QPageSize::ExactMatch);
    destino.setPageLayout(QPageLayout(tamano, QPageLayout::Portrait, QMarginsF()));
    if (!e_->painter.begin(&destino)) throw ErrorDeDocumento("No se pudo preparar el documento");
    e_->painter.setRenderHint(QPainter::Antialiasing);
    // A device of 7200 dpi gives 100 units per point.
    e_->escala = destino.logicalDpiX() / 72.0;
    e_->lienzo = std::make_unique<Lienzo>(e_->painter);
}

// Covers a painter abandoned midway, for example by an exception, so painting on the device is
// still ended.
PintorDePaginas::~PintorDePaginas() {
    if (e_->painter.isActive()) e_->painter.end();
}

int PintorDePaginas::paginas() const { return static_cast<int>(e_->paginas.size()); }

bool PintorDePaginas::terminado() const { return e_->siguiente >= e_->paginas.size(); }

void PintorDePaginas::siguiente() {
    if (terminado()) return;
    // Beginning the painter already opened the first page, so a new one is requested from the
    // second on.
    if (e_->siguiente > 0 && !e_->destino.newPage()) throw ErrorDeDocumento("No se pudo agregar una página");
    // Painting may leave another transform behind, so each page starts from a clean one. The scale
    // has to be set before empezarPagina, which expects the painter to map points.
    e_->painter.resetTransform();
    e_->painter.scale(e_->escala, e_->escala);
    e_->lienzo->empezarPagina();
    pintarPagina(*e_->lienzo, e_->documento, e_->paginas[e_->siguiente], e_->alto);
    ++e_->siguiente;
}

void PintorDePaginas::terminar() {
    // Ending here rather than in the destructor lets a failure reach the caller as an exception.
    if (!e_->painter.end()) throw ErrorDeDocumento("No se pudo terminar el documento");
}

void pintar(const Documento &d, QPagedPaintDevice &destino, const QString &titulo) {
    PintorDePaginas pintor(d, destino, titulo);
    while (!pintor.terminado()) pintor.siguiente();
    pintor.terminar();
}

QByteArray pdf(const Documento &d, const QString &titulo) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block destroys the writer before the buffer is read.
        QPdfWriter writer(&buffer);
        // Gives 7200 dpi, so one device unit equals one unit of the font sizes made by fuente.
        writer.setResolution(static_cast<int>(72 * kUnidadesPorPunto));
        writer.setTitle(titulo);
        writer.setCreator(QStringLiteral("Velmora"));
        pintar(d, writer, titulo);
    }
    return buffer.data();
}

} // namespace documento
