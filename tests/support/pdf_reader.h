#pragma once

// Reading back the PDF documents the application makes, with the poppler and zbar tools:
//   QStringList pages = test::pdfText(bytes);            // one text per page, laid out
//   QStringList pngs = test::pdfToPng(bytes, "factura"); // build/screenshots/factura-1.png, ...
//   QStringList codes = test::qrCodesIn(pngs[0]);

#include <QByteArray>
#include <QSizeF>
#include <QStringList>

#include <vector>

namespace test {

// The text of every page, in order (pdftotext -layout). Fails the test when the tool fails.
QStringList pdfText(const QByteArray &pdf);

// The size of every page, in points (pdfinfo).
std::vector<QSizeF> pdfPageSizes(const QByteArray &pdf);

// How many pictures the document embeds (pdfimages -list), counting each drawing of one.
int pdfImageCount(const QByteArray &pdf);

// The names of the fonts embedded in the document (pdffonts), e.g. "PTSans-Bold".
QStringList pdfEmbeddedFonts(const QByteArray &pdf);

// A4 portrait, 595.28 by 841.89 points (PDF page sizes are whole points: 595 by 842).
void expectA4(const QSizeF &pageSize);

// Renders every page to <build>/screenshots/<name>-<n>.png at `dpi`; answers the paths.
QStringList pdfToPng(const QByteArray &pdf, const QString &name, int dpi = 110);

// The contents of the QR codes found in a picture (zbarimg); empty when there is none.
QStringList qrCodesIn(const QString &pngPath);

} // namespace test
