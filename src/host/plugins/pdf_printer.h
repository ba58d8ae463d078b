#pragma once

// Pages painted straight onto a printer: each page keeps the document's own format (an 80 mm
// ticket stays 80 mm wide) and reaches the printer as vectors, so the text stays text and a
// page costs no picture of itself.

#include "core/platform/services.h"

class QPrinter;

namespace host::plugins {

platform::Task<void> printOn(QPrinter &printer, platform::Printing::PaintPages paint);

} // namespace host::plugins
