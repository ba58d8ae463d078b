// One copy of the program per user and computer: a second copy on the same data would
// overwrite the writes the first one keeps.
#include "una_sola_copia.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

TEST(UnaSolaCopia, ASecondCopyIsRefusedWhileTheFirstRunsAndTakesOverOnceItIsGone) {
    QTemporaryDir dir;
    {
        host::UnaSolaCopia primera;
        ASSERT_TRUE(primera.tomar(dir.path()));
        host::UnaSolaCopia segunda;
        EXPECT_FALSE(segunda.tomar(dir.path()));
    }
    host::UnaSolaCopia despues;
    EXPECT_TRUE(despues.tomar(dir.path())) << "released when the first one ended";
}

TEST(UnaSolaCopia, ALockLeftByACopyThatDiedIsTakenOver) {
    QTemporaryDir dir;
    // A copy killed without releasing its lock: the file names a process that is gone.
    QProcess muerto;
    muerto.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(muerto.waitForStarted());
    const qint64 pid = muerto.processId();
    muerto.kill();
    ASSERT_TRUE(muerto.waitForFinished());
    QFile lock(QDir(dir.path()).filePath(QStringLiteral("velmora.lock")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(pid) + "\nvelmora\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    host::UnaSolaCopia copia;
    EXPECT_TRUE(copia.tomar(dir.path()));
}

TEST(UnaSolaCopia, TheDataDirectoryItMakesIsPrivate) {
    QTemporaryDir dir;
    const QString datos = QDir(dir.path()).filePath(QStringLiteral("Velmora/Velmora"));
    host::UnaSolaCopia copia;
    ASSERT_TRUE(copia.tomar(datos));
    EXPECT_EQ(QFile::permissions(datos) & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeGroup | QFile::ExeOther),
              QFile::Permissions());
}
