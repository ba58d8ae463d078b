#pragma once

#include "models/servicio_model.h"

#include <QWidget>

#include <exception>
#include <memory>
#include <optional>

class AppTextField;
class CampoMonto;
class GuardadoDeFormulario;
class PrimaryButton;
class QCheckBox;
class QComboBox;

// "Nuevo servicio" / "Editar servicio": name, price, duration, an optional check-in limit and
// whether it is offered. Children by object name: "nombre", "precio", "duracion", "unidad",
// "limitar", "limite", "periodo", "activo", "guardar".
class ServicioFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit ServicioFormScreen(std::optional<ServicioModel> servicio, QWidget *parent = nullptr);
    ~ServicioFormScreen() override;

    bool guardando() const;

private:
    void guardar();
    void mostrarErrores();

    std::optional<ServicioModel> servicio_;
    AppTextField *nombre_;
    CampoMonto *precio_;
    AppTextField *duracion_;
    QComboBox *unidad_;
    QCheckBox *limitar_;
    QWidget *filaLimite_;
    AppTextField *limite_;
    QComboBox *periodo_;
    QCheckBox *activo_;
    PrimaryButton *guardar_;
    std::unique_ptr<GuardadoDeFormulario> guardado_;
};

namespace servicio_form_screen {

// A typed whole number ("3", " 8 "), none otherwise.
std::optional<qint64> entero(const QString &texto);

} // namespace servicio_form_screen
