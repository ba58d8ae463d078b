#include "semilla_compartida.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>

#include <stdexcept>

namespace test {

namespace {

constexpr const char *kPrefijo = "standin-semilla-";

// Seeds `archivo`: the stand-in's first start, ended once it listens.
void sembrar(const QString &archivo) {
    QProcess proceso;
    proceso.setProcessChannelMode(QProcess::SeparateChannels);
    proceso.start(QStringLiteral(VELMORA_STANDIN_EXE), {QStringLiteral("--port=0"), QStringLiteral("--data=") + archivo});
    QByteArray salida;
    QElapsedTimer reloj;
    reloj.start();
    // It prints its sign-ins once the seed is written and it listens.
    while (reloj.elapsed() < 60000 && !salida.contains("Cajero")) {
        proceso.waitForReadyRead(200);
        salida += proceso.readAllStandardOutput();
        if (proceso.state() == QProcess::NotRunning) break;
    }
    proceso.terminate();
    if (!proceso.waitForFinished(10000)) proceso.kill();
    proceso.waitForFinished(5000);
    if (!salida.contains("Cajero"))
        throw std::runtime_error("El servicio de prueba no sembró: " + salida.toStdString() + proceso.readAllStandardError().toStdString());
}

} // namespace

QString semillaCompartida() {
    const QFileInfo exe(QStringLiteral(VELMORA_STANDIN_EXE));
    const QString nombre = QStringLiteral("%1%2-%3.sqlite")
                               .arg(QLatin1String(kPrefijo))
                               .arg(exe.lastModified().toSecsSinceEpoch())
                               .arg(QDate::currentDate().toString(Qt::ISODate));
    const QDir carpeta = exe.dir();
    const QString ruta = carpeta.filePath(nombre);
    if (QFileInfo::exists(ruta)) return ruta;

    // One test seeds while those started with it wait for its file.
    QLockFile cerrojo(ruta + QStringLiteral(".lock"));
    cerrojo.setStaleLockTime(0);
    if (!cerrojo.tryLock(180000)) throw std::runtime_error("El servicio de prueba no sembró: otro test no terminó de sembrar");
    if (QFileInfo::exists(ruta)) return ruta;

    // Seeded aside and put in place whole, so a file by that name is always a finished seed.
    const QString aparte = ruta + QStringLiteral(".tmp");
    const auto borrarAparte = [&] {
        QFile::remove(aparte);
        QFile::remove(aparte + QStringLiteral("-journal"));
    };
    borrarAparte();
    try {
        sembrar(aparte);
    } catch (...) {
        borrarAparte();
        throw;
    }
    if (!QFile::rename(aparte, ruta)) borrarAparte();
    // The seeds of earlier builds or days are of no more use.
    for (const QString &vieja : carpeta.entryList({QLatin1String(kPrefijo) + QStringLiteral("*.sqlite")}, QDir::Files))
        if (vieja != nombre) QFile::remove(carpeta.filePath(vieja));
    return ruta;
}

} // namespace test
