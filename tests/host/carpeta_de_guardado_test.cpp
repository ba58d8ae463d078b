// The save dialogs of the run (a saved file, a shared PDF, a print to file) start in the user's
// documents folder, then in the folder where the user last saved; never in the working directory.
#include "plugins/carpeta_de_guardado.h"
#include "plugins/linux_plugins.h"
#include "run_sync.h"
#include "screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace carpeta_de_guardado_test {

using host::plugins::CarpetaDeGuardado;

// A home of its own, so the documents folder is a fresh one under it.
class SaveFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        for (const char *name : {"HOME", "XDG_CONFIG_HOME"}) before.emplace_back(name, qgetenv(name));
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
    }
    void TearDown() override {
        for (const auto &[name, value] : before) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }

    // Runs `answer` on the next modal dialog to open, once.
    void whenADialogOpens(std::function<void(QDialog *)> answer) {
        auto *poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            poll->stop();
            poll->deleteLater();
            answer(dialog);
        });
        poll->start(5);
    }

    QString documents() const { return home.filePath(QStringLiteral("Documents")); }

    QTemporaryDir home;
    QTemporaryDir elsewhere;
    std::vector<std::pair<const char *, QByteArray>> before;
};

platform::Task<void> paintOnePage(QPagedPaintDevice *device) {
    QPainter(device).drawText(QPointF(20, 40), QStringLiteral("Rutina"));
    co_return;
}

TEST_F(SaveFolder, EverySaveStartsInTheDocumentsFolderThenWhereTheUserLastSaved) {
    auto folder = std::make_shared<CarpetaDeGuardado>();
    auto dialogs = host::plugins::fileDialogs(folder);
    auto printing = host::plugins::printing(folder);
    ASSERT_FALSE(QFileInfo(documents()).exists());

    // First save of the run: the documents folder, made for it; the user picks another one.
    QString proposed;
    const QString chosen = QDir(elsewhere.path()).filePath(QStringLiteral("socios.csv"));
    whenADialogOpens([&](QDialog *d) {
        auto *files = qobject_cast<QFileDialog *>(d);
        ASSERT_NE(files, nullptr);
        proposed = files->selectedFiles().value(0);
        test::grabToPng(files, QStringLiteral("dialogo_guardar_en_documentos"));
        files->selectFile(chosen);
        d->accept();
    });
    const auto saved = test::runSync(dialogs->saveFile(QStringLiteral("Guardar socios"), QStringLiteral("socios.csv"),
                                                       "nombre;dni\n", {QStringLiteral("csv")}));
    EXPECT_EQ(proposed, QDir(documents()).filePath(QStringLiteral("socios.csv")));
    EXPECT_TRUE(QFileInfo(documents()).isDir());
    ASSERT_EQ(saved, chosen);
    QFile written(chosen);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "nombre;dni\n");

    // The next saves start where that file went: a shared PDF and a print to file.
    whenADialogOpens([&](QDialog *d) {
        auto *files = qobject_cast<QFileDialog *>(d);
        ASSERT_NE(files, nullptr);
        proposed = files->selectedFiles().value(0);
        files->reject();
    });
    EXPECT_FALSE(test::runSync(printing->sharePdf("%PDF", QStringLiteral("Rutina Ana - Fuerza.pdf"))));
    EXPECT_EQ(proposed, QDir(elsewhere.path()).filePath(QStringLiteral("Rutina Ana - Fuerza.pdf")));

    const QString printed = QDir(elsewhere.path()).filePath(QStringLiteral("Presupuesto 12.pdf"));
    whenADialogOpens([&](QDialog *d) {
        ASSERT_NE(qobject_cast<QPrintDialog *>(d), nullptr);
        auto *file = d->findChild<QLineEdit *>(QStringLiteral("filename"));
        ASSERT_NE(file, nullptr);
        proposed = file->text();
        test::grabToPng(d, QStringLiteral("dialogo_imprimir_a_archivo"));
        // Printing to a file: the last printer of the list.
        auto *printers = d->findChild<QComboBox *>(QStringLiteral("printers"));
        ASSERT_NE(printers, nullptr);
        printers->setCurrentIndex(printers->count() - 1);
        d->accept();
    });
    EXPECT_TRUE(test::runSync(printing->printPages(QStringLiteral("Presupuesto 12"),
                                                   [](QPagedPaintDevice &device) { return paintOnePage(&device); })));
    EXPECT_EQ(proposed, printed);
    EXPECT_TRUE(QFileInfo(printed).size() > 0) << "printed to the proposed file";

    // Another run starts again in the documents folder.
    auto fresh = host::plugins::fileDialogs(std::make_shared<CarpetaDeGuardado>());
    whenADialogOpens([&](QDialog *d) {
        proposed = qobject_cast<QFileDialog *>(d)->selectedFiles().value(0);
        d->reject();
    });
    EXPECT_EQ(test::runSync(fresh->saveFile(QStringLiteral("Guardar"), QStringLiteral("stock.csv"), "x", {})),
              std::nullopt);
    EXPECT_EQ(proposed, QDir(documents()).filePath(QStringLiteral("stock.csv")));
}

TEST_F(SaveFolder, AFolderRemovedSinceTheLastSaveGivesWayToTheDocumentsFolder) {
    CarpetaDeGuardado folder;
    EXPECT_EQ(folder.propuesta(QStringLiteral("a.pdf")), QDir(documents()).filePath(QStringLiteral("a.pdf")));
    const QString gone = home.filePath(QStringLiteral("temporal"));
    ASSERT_TRUE(QDir().mkpath(gone));
    folder.recordar(QDir(gone).filePath(QStringLiteral("b.pdf")));
    EXPECT_EQ(folder.carpeta(), gone);
    folder.recordar(QString()); // a cancelled dialog
    EXPECT_EQ(folder.carpeta(), gone);
    ASSERT_TRUE(QDir(gone).removeRecursively());
    EXPECT_EQ(folder.carpeta(), documents());
}

} // namespace carpeta_de_guardado_test
