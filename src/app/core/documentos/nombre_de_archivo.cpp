/*
 * Filters outside text into a file name: unwanted characters go first, then repeated dots, then
 * leading dots and blanks. The order matters, since a removal can join dots: "a.:.b" becomes
 * "a..b" and then "a.b".
 */
#include "core/documentos/nombre_de_archivo.h"

namespace documento {

QString nombreDeArchivo(const QString &nombre) {
    static const QString prohibidos = QStringLiteral("\\/:*?\"<>|'`");
    QString out;
    out.reserve(nombre.size());
    for (const QChar c : nombre) {
        const auto categoria = c.category();
        if (prohibidos.contains(c) || categoria == QChar::Other_Control || categoria == QChar::Other_Format ||
            categoria == QChar::Separator_Line || categoria == QChar::Separator_Paragraph)
            continue;
        out.append(c);
    }
    while (out.contains(QLatin1String(".."))) out.replace(QLatin1String(".."), QLatin1String("."));
    // No hidden file either.
    qsizetype inicio = 0;
    while (inicio < out.size() && (out[inicio] == u'.' || out[inicio].isSpace())) ++inicio;
    return out.mid(inicio);
}

} // namespace documento
