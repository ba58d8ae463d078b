#include "pdf_printer.h"

#include <QPrinter>

namespace host::plugins {

platform::Task<void> printOn(QPrinter &printer, platform::Printing::PaintPages paint) {
    // Page coordinates start at the paper's edge, not at the printer's margins.
    printer.setFullPage(true);
    auto painting = paint(printer);
    // The caller must keep `printer` alive until this task finishes.
    co_await std::move(painting);
}

} // namespace host::plugins
