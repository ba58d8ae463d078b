/*
 * Writes small .env files into a temporary directory and loads them through EnvLoader, checking
 * which lines become entries and which files are refused; the last test loads without a path, from
 * the default source.
 */
#include "core/platform/env_loader.h"

#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Opened without text mode, so "\r\n" reaches the loader byte for byte. The file is flushed and
// closed when `f` goes out of scope, before the caller loads it.
QString writeFile(QTemporaryDir &dir, const QByteArray &content) {
    const QString path = dir.filePath(".env");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}
} // namespace

TEST(EnvLoader, ReadsKeyValueLinesAndIgnoresTheRest) {
    QTemporaryDir dir;
    platform::EnvLoader loader;
    // Covers a CRLF ending, spaces around "=", a line without "=", and a quoted value that itself
    // holds "=": C is split at the first one and loses its quotes, giving tres=3.
    loader.load(writeFile(dir, "A=1\r\n# comentario\n\nB = dos\nsin igual\nC=\"tres=3\"\n"));
    EXPECT_EQ(loader.env().value("A"), "1");
    EXPECT_EQ(loader.env().value("B"), "dos");
    EXPECT_EQ(loader.env().value("C"), "tres=3");
    EXPECT_EQ(loader.env().size(), 3);
}

TEST(EnvLoader, MissingOrEmptyFileFails) {
    QTemporaryDir dir;
    platform::EnvLoader loader;
    EXPECT_THROW(loader.load(dir.filePath("no-existe")), platform::EnvFileNotFoundError);
    // A file of nothing but blanks and line breaks counts as empty, and the failed loads leave no
    // entries behind.
    EXPECT_THROW(loader.load(writeFile(dir, " \n\n")), platform::EnvFileEmptyError);
    EXPECT_TRUE(loader.env().isEmpty());
}

TEST(EnvLoader, TheBundledAssetIsPresentAndNotEmpty) {
    platform::EnvLoader loader;
    EXPECT_NO_THROW(loader.load());
    EXPECT_FALSE(loader.env().isEmpty());
}
