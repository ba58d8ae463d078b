#pragma once

// "Ejercicio propio": creates one of the gym's own exercises with a name, an optional muscle
// group and an optional picture. On success it closes accepted and `creado()` holds the new
// exercise; a failed save keeps the dialog open with its fields and shows why. Children by
// object name: "nombre", "grupo", "foto" (the preview), "elegirFoto", "error", "guardar",
// "cancelar".

#include "core/async/tasks.h"
#include "screens/rutinas/ejercicio_elegido.h"
#include "core/widgets/form_dialog.h"

#include <QByteArray>

#include <optional>

class AppTextField;
class PlainLabel;
class QComboBox;

class NuevoEjercicioDialog : public FormDialog {
    Q_OBJECT
public:
    explicit NuevoEjercicioDialog(QWidget *parent = nullptr);

    const std::optional<EjercicioElegido> &creado() const { return creado_; }
    bool guardando() const { return guardando_; }

protected:
    void confirmar() override;

private:
    async::Task<void> elegirFoto();
    async::Task<void> guardar();
    void setGuardando(bool guardando);
    void mostrarError(const QString &error);

    AppTextField *nombre_;
    QComboBox *grupo_;
    PlainLabel *foto_;
    QPushButton *elegirFoto_;
    PlainLabel *error_;
    std::optional<QString> archivo_;
    std::optional<QByteArray> bytes_;
    bool guardando_ = false;
    std::optional<EjercicioElegido> creado_;
};
