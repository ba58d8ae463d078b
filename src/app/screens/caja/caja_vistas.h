#pragma once

// The two faces of the register page's data, each made for what the user may do and then
// updated in place: a new summary or the busy flag change texts and buttons, not the widgets.
//  - CajaVistaAbierta: the amber note of a period opened without a connection, the summary
//    card and, for a user who may update the register, "Registrar movimiento" and "Cerrar caja".
//  - CajaVistaCerrada: the point-of-sale icon, "No hay una caja abierta." and, for a user who
//    may open one, "Abrir caja".
// Both are named "contenidoCaja". While a request runs its button is busy and the other is off.

#include "models/caja_model.h"

#include <QWidget>

#include <functional>

class CajaResumenCard;
class QPushButton;

class CajaVistaAbierta : public QWidget {
public:
    CajaVistaAbierta(const CajaModel &caja, bool puedeActualizar, std::function<void(const CajaModel &)> onMover,
                     std::function<void(const CajaModel &)> onCerrar, QWidget *parent = nullptr);

    bool puedeActualizar() const { return mover_ != nullptr; }
    // `enCurso`: the name of the button whose request runs, empty when none.
    void mostrar(const CajaModel &caja, const QString &enCurso);

private:
    CajaModel caja_;
    QWidget *aviso_;
    CajaResumenCard *resumen_;
    QPushButton *mover_ = nullptr;
    QPushButton *cerrar_ = nullptr;
};

class CajaVistaCerrada : public QWidget {
public:
    CajaVistaCerrada(bool puedeAbrir, std::function<void()> onAbrir, QWidget *parent = nullptr);

    bool puedeAbrir() const { return abrir_ != nullptr; }
    void mostrar(const QString &enCurso);

private:
    QPushButton *abrir_ = nullptr;
};
