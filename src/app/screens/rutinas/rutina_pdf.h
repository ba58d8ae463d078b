#pragma once

// A routine as an A4 PDF: the business name and the routine's date on every page, "Página n de
// m" from two pages on, the member and the routine, and one table per training day with each
// exercise's picture, sets, repetitions, weight and rest. Pictures are had before the layout,
// once per exercise; one that cannot be had leaves its cell empty.

#include "core/async/tasks.h"
#include "core/documentos/documento.h"

#include <QByteArray>
#include <QString>

#include <functional>

struct RutinaModel;

namespace rutina_pdf {

// The bytes of an own exercise's picture, by its id (the screens pass the cached provider).
using CargarImagen = std::function<async::Task<QByteArray>(QString ejercicioId)>;

// The document itself, its pictures already had.
async::Task<documento::Documento> rutinaDocumento(QString negocio, CargarImagen cargarImagen, RutinaModel rutina,
                                                  QString socio);

// Fails with documento::ErrorDeDocumento when a font asset cannot be loaded.
async::Task<QByteArray> rutinaPdf(QString negocio, CargarImagen cargarImagen, RutinaModel rutina, QString socio);

// A number as at least two digits: 5 -> "05".
QString dosDigitos(int n);

} // namespace rutina_pdf
