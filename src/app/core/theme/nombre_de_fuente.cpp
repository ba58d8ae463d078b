/*
 * Rewrites a family name inside the raw bytes of a font, in memory, before the font is registered.
 * renombrar walks the table directory to the name table and then its records, using the helpers to
 * read big-endian numbers and to encode both names the way each record stores them. A replacement
 * keeps the byte count, so the offsets and lengths held in the font stay valid.
 */
#include "core/theme/nombre_de_fuente.h"

#include <QtEndian>

namespace nombre_de_fuente {
namespace {

quint16 u16(const QByteArray &b, qsizetype at) { return qFromBigEndian<quint16>(b.constData() + at); }
quint32 u32(const QByteArray &b, qsizetype at) { return qFromBigEndian<quint32>(b.constData() + at); }

// Family (1), full name (4), typographic family (16) and WWS family (21).
bool esNombreDeFamilia(quint16 id) { return id == 1 || id == 4 || id == 16 || id == 21; }

// The name as the record stores it: UTF-16 big-endian on the Unicode and Windows platforms,
// one byte per character on the Macintosh one.
QByteArray codificado(const QString &nombre, quint16 plataforma) {
    if (plataforma == 1) return nombre.toLatin1();
    QByteArray b;
    for (QChar c : nombre) {
        b.append(char(c.unicode() >> 8));
        b.append(char(c.unicode() & 0xff));
    }
    return b;
}

} // namespace

QByteArray renombrar(QByteArray sfnt, const QString &de, const QString &a) {
    if (de.size() != a.size() || sfnt.size() < 12) return sfnt;
    const quint16 tablas = u16(sfnt, 4);
    // The 12-byte header is followed by 16-byte directory entries, so a font with 10 tables must
    // hold at least 172 bytes before its entries are read.
    if (12 + qsizetype(tablas) * 16 > sfnt.size()) return sfnt;
    for (quint16 t = 0; t < tablas; ++t) {
        const qsizetype registro = 12 + qsizetype(t) * 16;
        if (sfnt.mid(registro, 4) != "name") continue;
        const qsizetype tabla = u32(sfnt, registro + 8);
        const qsizetype largo = u32(sfnt, registro + 12);
        if (tabla + largo > sfnt.size() || largo < 6) return sfnt;
        const quint16 cuantos = u16(sfnt, tabla + 2);
        const qsizetype textos = tabla + u16(sfnt, tabla + 4);
        for (quint16 n = 0; n < cuantos; ++n) {
            const qsizetype r = tabla + 6 + qsizetype(n) * 12;
            if (r + 12 > tabla + largo) break;
            const quint16 plataforma = u16(sfnt, r);
            if (!esNombreDeFamilia(u16(sfnt, r + 6))) continue;
            const qsizetype inicio = textos + u16(sfnt, r + 10);
            const qsizetype bytes = u16(sfnt, r + 8);
            if (inicio + bytes > sfnt.size()) continue;
            const QByteArray viejo = codificado(de, plataforma);
            const QByteArray nuevo = codificado(a, plataforma);
            // The search stays inside this record's own string. Records may share bytes: where
            // `de` occurs once in them, the second record finds it already replaced and changes
            // nothing.
            const qsizetype en = QByteArrayView(sfnt.constData() + inicio, bytes).indexOf(viejo);
            if (en >= 0) sfnt.replace(inicio + en, viejo.size(), nuevo);
        }
        return sfnt;
    }
    return sfnt;
}

} // namespace nombre_de_fuente
