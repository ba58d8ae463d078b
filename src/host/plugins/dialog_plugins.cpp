// File dialogs, printing and sharing of PDF documents.

#include "linux_plugins.h"
#include "pdf_printer.h"
#include "plugins/carpeta_de_guardado.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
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

// Where a file to open is looked for: the downloads folder, or the home folder without one (a
// folder that does not exist would open the dialog in the working directory).
QString openFolder() {
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return !downloads.isEmpty() && QFileInfo(downloads).isDir() ? downloads : QDir::homePath();
}

// The PDF a print to file writes: the job's name, with ".pdf" when it has none.
QString pdfName(const QString &jobName) {
    const QString name = jobName.isEmpty() ? QStringLiteral("documento") : jobName;
    return name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? name : name + QStringLiteral(".pdf");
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
    explicit QtFileDialogs(std::shared_ptr<CarpetaDeGuardado> folder) : folder_(std::move(folder)) {}

    platform::Task<std::optional<platform::PickedFile>> openFile(const QString &title,
                                                                 const QStringList &extensions) override {
        const QString path = QFileDialog::getOpenFileName(nullptr, title, openFolder(), filterFor(extensions));
        if (path.isEmpty()) co_return std::nullopt;
        co_return readPickedFile(path);
    }

    platform::Task<std::optional<QString>> saveFile(const QString &title, const QString &suggestedName,
                                                    const QByteArray &bytes, const QStringList &extensions) override {
        const QString path =
            QFileDialog::getSaveFileName(nullptr, title, folder_->propuesta(suggestedName), filterFor(extensions));
        if (path.isEmpty()) co_return std::nullopt;
        folder_->recordar(path);
        if (!writeFile(path, bytes))
            throw platform::PlatformError(QStringLiteral("No se pudo guardar %1").arg(QFileInfo(path).fileName()));
        co_return path;
    }

private:
    std::shared_ptr<CarpetaDeGuardado> folder_;
};

class QtPdfPrinting final : public platform::Printing {
public:
    explicit QtPdfPrinting(std::shared_ptr<CarpetaDeGuardado> folder) : folder_(std::move(folder)) {}

    platform::Task<bool> printPages(const QString &jobName, PaintPages paint) override {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setDocName(jobName);
        {
            QPrintDialog dialog(printer.get());
            dialog.setWindowTitle(QStringLiteral("Imprimir"));
            // The dialog's own proposal for a print to file is the home or working folder; the
            // printer chosen by default stays as it is.
            if (auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename")))
                file->setText(folder_->propuesta(pdfName(jobName)));
            if (dialog.exec() != QDialog::Accepted) co_return false;
            if (printer->outputFormat() == QPrinter::PdfFormat) folder_->recordar(printer->outputFileName());
        }
        auto printing = printOn(*printer, paint);
        co_await std::move(printing);
        co_return true;
    }

    platform::Task<bool> sharePdf(const QByteArray &bytes, const QString &fileName) override {
        const QString path = QFileDialog::getSaveFileName(nullptr, QStringLiteral("Compartir PDF"),
                                                          folder_->propuesta(fileName), QStringLiteral("PDF (*.pdf)"));
        if (path.isEmpty()) co_return false;
        folder_->recordar(path);
        if (!writeFile(path, bytes)) throw platform::PlatformError(QStringLiteral("No se pudo guardar el PDF"));
        co_return true;
    }

private:
    std::shared_ptr<CarpetaDeGuardado> folder_;
};

// One folder for every save of the run, whichever service opened the dialog.
std::shared_ptr<CarpetaDeGuardado> runFolder() {
    static const auto folder = std::make_shared<CarpetaDeGuardado>();
    return folder;
}

} // namespace

std::shared_ptr<platform::FileDialogs> fileDialogs(std::shared_ptr<CarpetaDeGuardado> folder) {
    return std::make_shared<QtFileDialogs>(std::move(folder));
}

std::shared_ptr<platform::Printing> printing(std::shared_ptr<CarpetaDeGuardado> folder) {
    return std::make_shared<QtPdfPrinting>(std::move(folder));
}

void registerFileSelector(platform::PluginRegistrar &r) {
    r.services().fileDialogs = fileDialogs(runFolder());
    r.markRegistered();
}

void registerPrinting(platform::PluginRegistrar &r) {
    r.services().printing = printing(runFolder());
    r.markRegistered();
}

} // namespace host::plugins
