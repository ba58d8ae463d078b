#pragma once

// Printing and sharing documents through the platform's print dialog and share sheet.

#include "core/async/tasks.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace documento {

// Makes the PDF bytes. Pass a plain function or a lambda that calls one: a coroutine lambda
// with captures would lose them at its first suspension.
using ConstruirPdf = std::function<async::Task<QByteArray>()>;

// Opens the print dialog for the document `construir` makes, under `trabajo` as job name. The
// page format the dialog proposes is ignored: a document keeps its own. Answers whether it was
// printed; failures (no print service, the build failing) reach the caller.
async::Task<bool> imprimir(QString trabajo, ConstruirPdf construir);

// Offers the bytes to the user (save as) under a safe form of `nombreArchivo`.
async::Task<bool> compartir(QByteArray pdf, QString nombreArchivo);

} // namespace documento
