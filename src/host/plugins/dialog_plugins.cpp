// File dialogs, printing and sharing of PDF documents.

#include "linux_plugins.h"
#include "pdf_printer.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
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
    platform::Task<bool> printPages(const QString &jobName, PaintPages paint) override {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setDocName(jobName);
        {
            QPrintDialog dialog(printer.get());
            dialog.setWindowTitle(QStringLiteral("Imprimir"));
            if (dialog.exec() != QDialog::Accepted) co_return false;
        }
        auto printing = printOn(*printer, paint);
        co_await std::move(printing);
        co_return true;
    }

    platform::Task<bool> sharePdf(const QByteArray &bytes, const QString &fileName) override {
        const QString path = QFileDialog::getSaveFileName(nullptr, QStringLiteral("Compartir PDF"),
                                                          startFolder() + u'/' + fileName, QStringLiteral("PDF (*.pdf)"));
        if (path.isEmpty()) co_return false;
        if (!writeFile(path, bytes)) throw platform::PlatformError(QStringLiteral("No se pudo guardar el PDF"));
        co_return true;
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
