/*
 * The functions that take PDF bytes write them to a temporary file, run a command-line tool on it
 * and pick the answer out of the tool's output or the images it leaves. Tool and write errors are
 * recorded as non-fatal test failures, so the caller still gets a result, possibly empty. The
 * temporary directory must stay in scope until the tool has finished, since its destructor deletes
 * the file.
 */
#include "pdf_reader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace test {

namespace {

// Runs a tool; answers its standard output ("" and a test failure when it cannot run).
QByteArray runTool(const QString &program, const QStringList &arguments, bool failIfNonZero = true) {
    QProcess p;
    p.start(program, arguments);
    // False both when the program cannot start and when it takes over 30 seconds.
    if (!p.waitForFinished(30000)) {
        ADD_FAILURE() << program.toStdString() << " did not run: " << p.errorString().toStdString();
        return {};
    }
    if (failIfNonZero && p.exitCode() != 0)
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

QString writeTemp(const QTemporaryDir &dir, const QByteArray &pdf) {
    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size()) ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

} // namespace

QStringList pdfText(const QByteArray &pdf) {
    QTemporaryDir dir;
    const QString path = writeTemp(dir, pdf);
    QStringList pages = QString::fromUtf8(runTool(QStringLiteral("pdftotext"),
                                                  {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                   QStringLiteral("UTF-8"), path, QStringLiteral("-")}))
                            .split(u'\f');
    // pdftotext ends each page with a form feed, so two pages split into three pieces, the last
    // one empty.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

int pdfImageCount(const QByteArray &pdf) {
    QTemporaryDir dir;
    const QString path = writeTemp(dir, pdf);
    // Blank lines are dropped to keep the count exact: 5 lines mean 3 pictures, and no output at
    // all gives 0 rather than -2.
    const QStringList lines =
        QString::fromUtf8(runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path})).split(u'\n', Qt::SkipEmptyParts);
    // Two heading lines, then one line per picture.
    return std::max(0, int(lines.size()) - 2);
}

std::vector<QSizeF> pdfPageSizes(const QByteArray &pdf) {
    QTemporaryDir dir;
    const QString path = writeTemp(dir, pdf);
    // The page range makes pdfinfo print one numbered size line per page, which the pattern below
    // relies on.
    const QString info = QString::fromUtf8(
        runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                            QStringLiteral("9999"), path}));
    std::vector<QSizeF> sizes;
    static const QRegularExpression re(QStringLiteral("Page +\\d+ size: +([0-9.]+) x ([0-9.]+) pts"));
    for (auto it = re.globalMatch(info); it.hasNext();) {
        const auto m = it.next();
        sizes.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return sizes;
}

QStringList pdfEmbeddedFonts(const QByteArray &pdf) {
    QTemporaryDir dir;
    const QString path = writeTemp(dir, pdf);
    QStringList fonts;
    // name type encoding emb sub uni object ID, after two heading lines
    const QStringList lines = QString::fromUtf8(runTool(QStringLiteral("pdffonts"), {path})).split(u'\n');
    for (qsizetype i = 2; i < lines.size(); ++i) {
        // Counted from the end because the type may hold spaces: "X CID TrueType Identity-H yes
        // yes yes 12 0" has 9 columns, and emb is the fifth from the end, as the object ID takes
        // two.
        const QStringList cols = lines[i].simplified().split(u' ');
        if (cols.size() >= 5 && cols[cols.size() - 5] == QLatin1String("yes")) fonts << cols.front();
    }
    return fonts;
}

void expectA4(const QSizeF &s) {
    // The half point of slack admits whole-point pages: 595 is 0.28 off and 842 is 0.11 off.
    EXPECT_NEAR(s.width(), 595.28, 0.5);
    EXPECT_NEAR(s.height(), 841.89, 0.5);
}

QStringList pdfToPng(const QByteArray &pdf, const QString &name, int dpi) {
    QTemporaryDir dir;
    const QString path = writeTemp(dir, pdf);
    const QString out = QStringLiteral(VELMORA_SCREENSHOT_DIR);
    QDir().mkpath(out);
    // Pages of an earlier, longer run would otherwise be listed among the new ones.
    for (const QString &old : QDir(out).entryList({name + QStringLiteral("-*.png")})) QFile::remove(out + u'/' + old);
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), path,
                                         out + u'/' + name});
    QStringList paths;
    // pdftoppm pads page numbers to equal width, so sorting by name gives page order.
    for (const QString &f : QDir(out).entryList({name + QStringLiteral("-*.png")}, QDir::Files, QDir::Name))
        paths << out + u'/' + f;
    return paths;
}

QStringList qrCodesIn(const QString &pngPath) {
    // zbarimg exits with 4 when it finds nothing.
    const QString out = QString::fromUtf8(
        runTool(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), pngPath}, false));
    return out.split(u'\n', Qt::SkipEmptyParts);
}

} // namespace test
