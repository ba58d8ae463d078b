#pragma once

#include "models/empleado_model.h"

#include <QStringList>
#include <QWidget>

#include <exception>
#include <vector>

class QCheckBox;
class QPushButton;

// The permission editor of one employee: twelve permission keys in four groups as check
// boxes, saved together with "Guardar". Keys the employee holds outside the catalogue are
// kept and sent back unchanged. Children by object name: one check box per key (named as
// the key), "guardar".
class EmpleadoPermisosScreen : public QWidget {
    Q_OBJECT
public:
    struct Permiso {
        QString grupo;
        QString clave;
        QString etiqueta;
    };
    // The catalogue, groups and keys in display order.
    static const std::vector<Permiso> &catalogo();

    explicit EmpleadoPermisosScreen(EmpleadoModel empleado, QWidget *parent = nullptr);

    // The chosen keys in the order they will be sent.
    const QStringList &elegidos() const { return elegidos_; }
    bool guardando() const { return guardando_; }

private:
    void marcar(const QString &clave, bool marcado);
    void guardar();
    void terminar(std::exception_ptr error);

    EmpleadoModel empleado_;
    QStringList elegidos_; // insertion order, no repeats
    QPushButton *guardar_;
    bool guardando_ = false;
};
