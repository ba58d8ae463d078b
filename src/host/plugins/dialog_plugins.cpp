// File dialogs, printing and sharing of PDF documents.

#include "linux_plugins.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

namespace host::plugins {
namespace {

QString filterFor(const QStringList &extensions) {
    if (extensions.isEmpty()) return QString();
    QStringList patterns;
    for (const auto &e : extensions) patterns << QStringLiteral("*.") + e;
    return QStringLiteral("Archivos (%1)").arg(patterns.join(u' '));
}

QString startFolder() {
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return downloads.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::HomeLocation) : downloads;
}

bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

platform::PickedFile readPickedFile(const QString &path) {
    const QFileInfo info(path);
    if (info.size() > platform::kMaxPickedFileBytes) throw platform::PlatformError(platform::pickedFileTooLarge);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw platform::PlatformError(QStringLiteral("No se pudo leer %1").arg(info.fileName()));
    // A file that grew after the check is still read only up to the limit.
    QByteArray bytes = f.read(platform::kMaxPickedFileBytes + 1);
    if (bytes.size() > platform::kMaxPickedFileBytes) throw platform::PlatformError(platform::pickedFileTooLarge);
    return platform::PickedFile{info.fileName(), std::move(bytes)};
}

namespace {

class QtFileDialogs final : public platform::FileDialogs {
public:
    platform::Task<std::optional<platform::PickedFile>> openFile(const QString &title,
                                                                 const QStringList &extensions) override {
        const QString path = QFileDialog::getOpenFileName(nullptr, title, startFolder(), filterFor(extensions));
        if (path.isEmpty()) co_return std::nullopt;
        co_return readPickedFile(path);
    }

    platform::Task<std::optional<QString>> saveFile(const QString &title, const QString &suggestedName,
                                                    const QByteArray &bytes, const QStringList &extensions) override {
        const QString path = QFileDialog::getSaveFileName(nullptr, title, startFolder() + u'/' + suggestedName,
                                                          filterFor(extensions));
        if (path.isEmpty()) co_return std::nullopt;
        if (!writeFile(path, bytes))
            throw platform::PlatformError(QStringLiteral("No se pudo guardar %1").arg(QFileInfo(path).fileName()));
        co_return path;
    }
};

class QtPdfPrinting final : public platform::Printing {
public:
    platform::Task<bool> layoutPdf(const QString &jobName, BuildPdf build) override {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(jobName);
        QPrintDialog dialog(&printer);
        dialog.setWindowTitle(QStringLiteral("Imprimir"));
        if (dialog.exec() != QDialog::Accepted) co_return false;
        const QByteArray pdf = co_await build(printer.pageLayout().pageSize());
        printPdf(printer, pdf);
        co_return true;
    }

    platform::Task<bool> sharePdf(const QByteArray &bytes, const QString &fileName) override {
        const QString path = QFileDialog::getSaveFileName(nullptr, QStringLiteral("Compartir PDF"),
                                                          startFolder() + u'/' + fileName, QStringLiteral("PDF (*.pdf)"));
        if (path.isEmpty()) co_return false;
        if (!writeFile(path, bytes)) throw platform::PlatformError(QStringLiteral("No se pudo guardar el PDF"));
        co_return true;
    }

private:
    // Prints every page at the document's own size (an 80 mm ticket stays 80 mm wide): the
    // printer's page takes each page's format, and a page larger than the printable area is
    // scaled down to fit it.
    static void printPdf(QPrinter &printer, const QByteArray &pdf) {
        QBuffer buffer;
        buffer.setData(pdf);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&buffer);
        if (document.status() != QPdfDocument::Status::Ready || document.pageCount() == 0)
            throw platform::PlatformError(QStringLiteral("El documento no se pudo preparar para imprimir"));
        printer.setFullPage(true);
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
        printer.setPageSize(pageSizeOf(document, 0));
        QPainter painter(&printer);
        for (int page = 0; page < document.pageCount(); ++page) {
            if (page > 0) {
                printer.setPageSize(pageSizeOf(document, page));
                printer.newPage();
            }
            const QRect area = painter.viewport();
            const QSizeF points = document.pagePointSize(page);
            const double perPoint = printer.resolution() / 72.0;
            const double scale = qMin(perPoint, qMin(area.width() / points.width(), area.height() / points.height()));
            const QSize size = (points * scale).toSize();
            painter.drawImage(QRect(area.topLeft(), size), document.render(page, size));
        }
    }

    static QPageSize pageSizeOf(const QPdfDocument &document, int page) {
        return QPageSize(document.pagePointSize(page), QPageSize::Point, QString(), QPageSize::ExactMatch);
    }
};

} // namespace

void registerFileSelector(platform::PluginRegistrar &r) {
    r.services().fileDialogs = std::make_shared<QtFileDialogs>();
    r.markRegistered();
}

void registerPrinting(platform::PluginRegistrar &r) {
    r.services().printing = std::make_shared<QtPdfPrinting>();
    r.markRegistered();
}

} // namespace host::plugins
