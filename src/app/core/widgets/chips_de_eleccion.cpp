/*
 * Keeps a row of checkable buttons in step with one selected key. A click and setSeleccionada both
 * store the key and then call marcar, which sets every button again; only a click reaches the
 * owner's callback. chips_ and opciones_ share their indexes, so their order must stay the same.
 */
#include "core/widgets/chips_de_eleccion.h"

#include "core/widgets/flow_layout.h"

#include <QPushButton>

ChipsDeEleccion::ChipsDeEleccion(std::vector<Opcion> opciones, AlElegir alElegir, QWidget *parent)
    : QWidget(parent), opciones_(std::move(opciones)), alElegir_(std::move(alElegir)) {
    auto *flow = new FlowLayout(this, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (size_t i = 0; i < opciones_.size(); ++i) {
        auto *chip = new QPushButton(opciones_[i].etiqueta, this);
        chip->setProperty("role", QStringLiteral("chip"));
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this, [this, i] {
            seleccionada_ = opciones_[i].clave;
            // The click has already toggled the button, so one that was marked is now unchecked;
            // this checks it again and clears the others.
            marcar();
            if (alElegir_) alElegir_(opciones_[i].clave);
        });
        flow->addWidget(chip);
        chips_.push_back(chip);
    }
    // No key is selected yet, so an option without a key starts out marked.
    marcar();
}

void ChipsDeEleccion::setSeleccionada(const std::optional<QString> &clave) {
    seleccionada_ = clave;
    marcar();
}

QPushButton *ChipsDeEleccion::chip(const QString &etiqueta) const {
    // With repeated labels the first one wins.
    for (size_t i = 0; i < opciones_.size(); ++i)
        if (opciones_[i].etiqueta == etiqueta) return chips_[i];
    return nullptr;
}

void ChipsDeEleccion::marcar() {
    // Two empty optionals compare equal, which is how the option without a key gets marked.
    // Options sharing a key are marked together.
    for (size_t i = 0; i < opciones_.size(); ++i) chips_[i]->setChecked(opciones_[i].clave == seleccionada_);
}
