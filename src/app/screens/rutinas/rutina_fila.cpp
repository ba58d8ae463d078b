/*
 * Builds one read-only row of a routine from its item, all in the constructor: nothing is kept for
 * later updates, so a changed item needs a new row. Optional texts get a label only when there is
 * something to show, which leaves no blank lines between the others.
 */
#include "screens/rutinas/rutina_fila.h"

#include "core/widgets/plain_label.h"
#include "screens/rutinas/ejercicio_imagen.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace rutina_fila {

QString detalle(const RutinaItemModel &item) {
    QStringList partes;
    // Joining a list puts the separator only between parts that exist: "4 × 10-12" with no weight
    // and a rest of "60 s" gives "4 × 10-12 · Descanso 60 s".
    if (const QString sr = item.seriesYRepeticiones(); !sr.isEmpty()) partes << sr;
    if (item.peso) partes << *item.peso;
    if (item.descanso) partes << QStringLiteral("Descanso ") + *item.descanso;
    return partes.join(QStringLiteral(" · "));
}

} // namespace rutina_fila

RutinaFila::RutinaFila(const RutinaItemModel &item, QWidget *parent) : QWidget(parent) {
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 6, 0, 6);
    h->setSpacing(16);
    // Here tieneImagen depends on the id alone: each item with an ejercicioId is given as having a
    // picture.
    auto *foto = new EjercicioImagen(
        {.asset = item.imagenAsset(), .ejercicioId = item.ejercicioId, .tieneImagen = item.ejercicioId.has_value(), .alto = 64});
    foto->setFixedWidth(120);
    h->addWidget(foto, 0, Qt::AlignTop);

    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto *nombre = new PlainLabel(item.nombre);
    nombre->setObjectName(QStringLiteral("nombre"));
    nombre->setWordWrap(true);
    nombre->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 600;"));
    textos->addWidget(nombre);
    if (const QString d = rutina_fila::detalle(item); !d.isEmpty()) {
        auto *detalle = new PlainLabel(d);
        detalle->setObjectName(QStringLiteral("detalle"));
        detalle->setWordWrap(true);
        textos->addWidget(detalle);
    }
    if (item.notas) {
        auto *notas = new PlainLabel(*item.notas);
        notas->setObjectName(QStringLiteral("indicaciones"));
        notas->setWordWrap(true);
        notas->setProperty("role", QStringLiteral("muted"));
        notas->setStyleSheet(QStringLiteral("font-style: italic;"));
        textos->addWidget(notas);
    }
    // Takes up the spare height, so short texts stay level with the top of the picture.
    textos->addStretch(1);
    h->addLayout(textos, 1);
}
