#include "plugins/carpeta_de_guardado.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace host::plugins {

namespace {

QString carpetaDeDocumentos() {
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A folder that does not exist would make the dialog open in the working directory.
    if (!documentos.isEmpty() && QDir().mkpath(documentos)) return documentos;
    return QDir::homePath();
}

} // namespace

QString CarpetaDeGuardado::carpeta() const {
    if (!ultima_.isEmpty() && QFileInfo(ultima_).isDir()) return ultima_;
    return carpetaDeDocumentos();
}

QString CarpetaDeGuardado::propuesta(const QString &nombre) const { return QDir(carpeta()).filePath(nombre); }

void CarpetaDeGuardado::recordar(const QString &rutaElegida) {
    if (rutaElegida.isEmpty()) return;
    ultima_ = QFileInfo(rutaElegida).absolutePath();
}

} // namespace host::plugins
