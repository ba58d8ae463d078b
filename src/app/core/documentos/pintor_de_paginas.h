#pragma once

// A document painted one page at a time, so that printing a long one can give the event loop
// a turn between pages:
//
//   PintorDePaginas pintor(documento, printer, titulo);
//   while (!pintor.terminado()) { pintor.siguiente(); co_await unTurno(); }
//   pintor.terminar();

#include "core/documentos/documento.h"

#include <memory>

class QPagedPaintDevice;

namespace documento {

class PintorDePaginas {
public:
    // Lays the document out and begins painting on `destino` (not begun yet), at the
    // document's own format. Fails with ErrorDeDocumento.
    PintorDePaginas(const Documento &documento, QPagedPaintDevice &destino, const QString &titulo);
    ~PintorDePaginas();
    PintorDePaginas(const PintorDePaginas &) = delete;
    PintorDePaginas &operator=(const PintorDePaginas &) = delete;

    int paginas() const;
    bool terminado() const;
    // Paints the next page.
    void siguiente();
    // Ends the document once every page is painted; fails with ErrorDeDocumento.
    void terminar();

private:
    struct Estado;
    std::unique_ptr<Estado> e_;
};

} // namespace documento
