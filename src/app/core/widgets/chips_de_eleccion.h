#pragma once

// A wrapping row of choice chips, one per option, the one whose key equals the selected key
// marked. The row keeps no choice of its own beyond what it shows: a tap marks that chip and
// calls `alElegir` with its key (also when it was already marked: it stays marked); the owner
// keeps the choice and passes it back with setSeleccionada.
//
//   auto *chips = new ChipsDeEleccion({{QStringLiteral("Todas"), std::nullopt},
//                                      {QStringLiteral("Anuladas"), QStringLiteral("anulada")}},
//                                     [this](const std::optional<QString> &estado) { filtrar(estado); });
//
// Each chip is a checkable QPushButton with the text of its label.

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QPushButton;

class ChipsDeEleccion : public QWidget {
    Q_OBJECT
public:
    struct Opcion {
        QString etiqueta;
        std::optional<QString> clave; // none: the option "everything"
    };
    using AlElegir = std::function<void(const std::optional<QString> &clave)>;

    ChipsDeEleccion(std::vector<Opcion> opciones, AlElegir alElegir, QWidget *parent = nullptr);

    void setSeleccionada(const std::optional<QString> &clave);
    std::optional<QString> seleccionada() const { return seleccionada_; }
    // The chip with that label, or null.
    QPushButton *chip(const QString &etiqueta) const;

private:
    void marcar();

    std::vector<Opcion> opciones_;
    std::vector<QPushButton *> chips_;
    std::optional<QString> seleccionada_;
    AlElegir alElegir_;
};
