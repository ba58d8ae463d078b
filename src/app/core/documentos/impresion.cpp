#include "core/documentos/impresion.h"

#include "core/documentos/nombre_de_archivo.h"
#include "core/platform/platform.h"

namespace documento {

async::Task<bool> imprimir(QString trabajo, ConstruirPdf construir) {
    auto &printing = platform::require(platform::services().printing, "printing");
    const platform::Printing::BuildPdf paraElDialogo = [construir](QPageSize) { return construir(); };
    const bool impreso = co_await printing.layoutPdf(nombreDeArchivo(trabajo), paraElDialogo);
    co_return impreso;
}

async::Task<bool> compartir(QByteArray pdf, QString nombreArchivo) {
    auto &printing = platform::require(platform::services().printing, "printing");
    const bool compartido = co_await printing.sharePdf(pdf, nombreDeArchivo(nombreArchivo));
    co_return compartido;
}

} // namespace documento
