#pragma once

// One row of the employees list (private to the employees screens).

#include "models/empleado_model.h"

#include <QPointer>
#include <QWidget>

class ListTile;
class QAbstractButton;
class QMenu;

// The employee's role badge, name and a subtitle ("ana@gym.com · Empleado · 10% comisión ·
// Suspendido"), and at the right "Vos" for the signed-in user's own row, a menu for any other.
// The menu acts at once: role, permissions, commission, suspension; while a change runs the
// menu button is off and refuses. Messages go to `pagina`
// (the list page) and only while it exists. Children by object name: "menu" (the button),
// "vos".
class EmpleadoTile : public QWidget {
    Q_OBJECT
public:
    EmpleadoTile(EmpleadoModel empleado, bool esUsuarioActual, QWidget *pagina, QWidget *parent = nullptr);

    const EmpleadoModel &empleado() const { return empleado_; }
    // The menu's entries (data: "hacer_admin", "hacer_empleado", "permisos", "comision",
    // "suspender", "reactivar"); null on the user's own row.
    QMenu *menu() const { return menu_; }
    ListTile *tile() const { return tile_; }

    // Runs the entry of that value.
    void elegir(const QString &valor);

private:
    void cambiarRole(const QString &role);
    void cambiarEstado(const QString &status);
    void editarComision();

    EmpleadoModel empleado_;
    QPointer<QWidget> pagina_;
    ListTile *tile_;
    QMenu *menu_ = nullptr;
    QAbstractButton *menuBoton_ = nullptr;
};
