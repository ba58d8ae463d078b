#pragma once

#include <QString>

namespace documento {

// A file name made from outside text, safe to offer or write: without path separators, "..",
// quotes, characters file systems refuse (: * ? < > |), control characters or a leading dot.
// Everything else is kept as it is.
QString nombreDeArchivo(const QString &nombre);

} // namespace documento
