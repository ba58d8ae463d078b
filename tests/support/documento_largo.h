#pragma once

// A long document for tests of the document helper and of printing: "Juan Pérez" and a table
// of numbered rows ("Fila número 7"), "Gimnasio Centro" on top of every page and "Página n de
// m" at its foot from two pages on.

#include "core/documentos/documento.h"

namespace test {

inline documento::Tabla tablaDeFilas(int filas, bool repetir) {
    using namespace documento;
    Tabla t;
    t.columnas = {Ancho::fijo(60), Ancho::flexible(3), Ancho::flexible(1)};
    t.encabezado = {texto("N"), texto("NOMBRE"), texto("VALOR", {}, Alinear::derecha)};
    t.fondoEncabezado = QColor(0xF3, 0xF4, 0xF8);
    t.lineas = QColor(0xDD, 0xE0, 0xEC);
    t.relleno = QMarginsF(4, 6, 4, 6);
    t.repetirEncabezado = repetir;
    for (int i = 1; i <= filas; ++i)
        t.filas.push_back({texto(QString::number(i)), texto(QStringLiteral("Fila número %1").arg(i), {11}),
                           texto(QStringLiteral("$ %1").arg(i * 100), {11}, Alinear::derecha)});
    return t;
}

inline documento::Documento largo(int filas, bool repetir = true) {
    using namespace documento;
    Documento d;
    d.pagina = Pagina::a4(32);
    d.encabezado = [](int, int) {
        return columna({fila({{Ancho::flexible(), texto("Gimnasio Centro", {18, true})},
                              {Ancho::ajustado(), texto("05/03/2025", {10}, Alinear::derecha)}},
                             AlinearV::abajo),
                        regla(1, QColor(0x5B, 0x63, 0x86), 9)});
    };
    d.pie = [](int n, int m) { return m < 2 ? espacio(0) : texto(paginaDe(n, m), {9}, Alinear::derecha); };
    d.cuerpo = {texto("Juan Pérez", {16, true}), espacio(12), tabla(tablaDeFilas(filas, repetir))};
    return d;
}

} // namespace test
