#pragma once

// Printing and sharing documents through the platform's print dialog and share sheet.

#include "core/async/tasks.h"
#include "core/documentos/documento.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace documento {

// Makes the document to print. Pass a plain function or a lambda that calls one: a coroutine
// lambda with captures would lose them at its first suspension.
using ConstruirDocumento = std::function<async::Task<Documento>()>;

// Opens the print dialog for the document `construir` makes, under `trabajo` as job name, and
// paints it straight onto the printer's pages (vectors, not pictures of pages). The page format
// the dialog proposes is ignored: a document keeps its own. Answers whether it was printed;
// failures (no print service, the build failing) reach the caller.
async::Task<bool> imprimir(QString trabajo, ConstruirDocumento construir);

// Offers the bytes to the user (save as) under a safe form of `nombreArchivo`.
async::Task<bool> compartir(QByteArray pdf, QString nombreArchivo);

} // namespace documento
