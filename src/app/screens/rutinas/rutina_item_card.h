#pragma once

// The card of one entry in the routine editor: the exercise's picture, name and group, the
// buttons "Subir", "Bajar" and "Quitar", and the fields "Series" (digits only),
// "Repeticiones", "Peso", "Descanso" and "Indicaciones (opcional)". The card keeps its fields
// while it moves; every edit goes to `alEditar`. Children by object name: "subir", "bajar",
// "quitar", "series", "repeticiones", "peso", "descanso", "indicaciones".

#include "screens/rutinas/edicion_de_rutina.h"

#include <QWidget>

#include <functional>

class AppTextField;
class IconButton;

class RutinaItemCard : public QWidget {
    Q_OBJECT
public:
    struct Acciones {
        std::function<void(int serial, int paso)> mover;
        std::function<void(int serial)> quitar;
        // Writes the card's fields into the entry.
        std::function<void(const BorradorDeEjercicio &campos)> editar;
    };

    RutinaItemCard(const BorradorDeEjercicio &borrador, Acciones acciones, QWidget *parent = nullptr);

    int serial() const { return borrador_.serial; }
    // Enables "Subir" except on the first card of the day and "Bajar" except on the last.
    void setLugar(bool primero, bool ultimo);

private:
    void campoCambiado();

    BorradorDeEjercicio borrador_;
    Acciones acciones_;
    IconButton *subir_;
    IconButton *bajar_;
    std::vector<std::pair<AppTextField *, QString BorradorDeEjercicio::*>> campos_;
};
