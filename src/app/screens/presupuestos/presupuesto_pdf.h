#pragma once

// The printable quote: an A4 PDF headed by the issuing business (with its logo when there is
// one), the customer box, the lines, the totals, the observations and the validity notice; the
// footer says it is no invoice. Everything printed comes from the quote itself.

#include "core/async/tasks.h"
#include "core/documentos/documento.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

struct PresupuestoModel;

namespace presupuesto_pdf {

// The document itself (it keeps no reference to its arguments).
documento::Documento presupuestoDocumento(const PresupuestoModel &presupuesto, const std::optional<QByteArray> &logo);

// Fails with documento::ErrorDeDocumento when a font asset cannot be loaded. Logo bytes that
// are no picture leave the logo out.
QByteArray presupuestoPdf(const PresupuestoModel &presupuesto, const std::optional<QByteArray> &logo);

// The business logo at `url`, fetched without the session's token (http or https only, at most
// 5 MB, 5 s to connect, 8 s without progress). Never fails: none for no address or any failure.
async::Task<std::optional<QByteArray>> logoDelComercio(std::optional<QString> url);

// "Presupuesto 12 - Ana Pérez.pdf" ("Presupuesto 12.pdf" without a customer), safe as a file
// name.
QString nombreDeArchivo(const PresupuestoModel &presupuesto);

// "05/03/2025"; empty for an invalid date.
QString fecha(const QDate &dia);

} // namespace presupuesto_pdf
