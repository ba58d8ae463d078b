/*
 * Prints documents and shares PDF bytes through the platform's printing service. imprimir gives
 * the service a callback that builds the document and paints it on the device it receives; both
 * entry points pass the name through nombreDeArchivo first and return the service's answer.
 */
#include "core/documentos/impresion.h"

#include "core/documentos/nombre_de_archivo.h"
#include "core/documentos/pintor_de_paginas.h"
#include "core/platform/platform.h"

#include <QCoroTimer>

namespace documento {

namespace {

// Page by page, with a turn of the event loop between pages: the window stays responsive
// while a long document prints.
async::Task<void> construirYPintar(ConstruirDocumento construir, QPagedPaintDevice *destino, QString titulo) {
    // Kept in the coroutine's frame because the painter holds a reference to it across
    // suspensions.
    const Documento documento = co_await construir();
    PintorDePaginas pintor(documento, *destino, titulo);
    while (!pintor.terminado()) {
        pintor.siguiente();
        if (!pintor.terminado()) co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
    pintor.terminar();
}

} // namespace

async::Task<bool> imprimir(QString trabajo, ConstruirDocumento construir) {
    auto &printing = platform::require(platform::services().printing, "printing");
    const QString nombre = nombreDeArchivo(trabajo);
    // Not a coroutine itself: it passes its captures as by-value parameters, which
    // construirYPintar keeps while suspended.
    const platform::Printing::PaintPages pintarEn = [construir, nombre](QPagedPaintDevice &destino) {
        return construirYPintar(construir, &destino, nombre);
    };
    const bool impreso = co_await printing.printPages(nombre, pintarEn);
    co_return impreso;
}

async::Task<bool> compartir(QByteArray pdf, QString nombreArchivo) {
    auto &printing = platform::require(platform::services().printing, "printing");
    const bool compartido = co_await printing.sharePdf(pdf, nombreDeArchivo(nombreArchivo));
    co_return compartido;
}

} // namespace documento
