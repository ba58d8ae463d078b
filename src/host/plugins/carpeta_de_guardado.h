#pragma once

// Where every save dialog of the run starts: the folder of the last file saved in this run, or
// else the user's documents folder (made when missing; the home folder when it cannot be).
// Never the program's working directory.
//   CarpetaDeGuardado carpeta;
//   const QString ruta = QFileDialog::getSaveFileName(nullptr, titulo, carpeta.propuesta(nombre));
//   if (!ruta.isEmpty()) carpeta.recordar(ruta);

#include <QString>

namespace host::plugins {

class CarpetaDeGuardado {
public:
    QString carpeta() const;
    // The path proposed for a file named `nombre`: the folder and the name.
    QString propuesta(const QString &nombre) const;
    // Keeps the folder of `rutaElegida` for the next saves; an empty path changes nothing.
    void recordar(const QString &rutaElegida);

private:
    QString ultima_;
};

} // namespace host::plugins
