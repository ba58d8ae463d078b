#include "fake_platform.h"

#include <QBuffer>
#include <QPdfWriter>

namespace test {

platform::Task<bool> FakePrinting::printPages(const QString &jobName, PaintPages paint) {
    auto buffer = std::make_unique<QBuffer>();
    buffer->open(QIODevice::WriteOnly);
    auto writer = std::make_unique<QPdfWriter>(buffer.get());
    writer->setResolution(1200); // a printer's high resolution
    auto pintado = paint(*writer);
    co_await std::move(pintado);
    writer.reset(); // writes the end of the file
    printed.push_back({jobName, buffer->data()});
    co_return !cancel;
}

} // namespace test
