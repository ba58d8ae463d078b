#pragma once

// "Nueva rutina" / "Editar rutina": the routine's name, goal and general instructions, up to
// seven day chips, the cards of the selected day's exercises (added through the exercise
// chooser), and "Guardar rutina". The page closes with the saved routine (a QVariant holding a
// RutinaModel); leaving it by its back button discards everything. Children by object name:
// "nombre", "objetivo", "notas", "dias" (holding the day chips, each "dia"), "otroDia", "sinEjercicios",
// "agregarEjercicios", "quitarDia", "error", "guardar", and one RutinaItemCard per entry.

#include "core/async/tasks.h"
#include "models/rutina_model.h"
#include "screens/rutinas/edicion_de_rutina.h"

#include <QWidget>

#include <optional>

class AppTextField;
class CampoDeTexto;
class FilasPorClave;
class FloatingActionButton;
class FlowLayout;
class PlainLabel;
class QHBoxLayout;
class QPushButton;

Q_DECLARE_METATYPE(RutinaModel)

class RutinaFormScreen : public QWidget {
    Q_OBJECT
public:
    explicit RutinaFormScreen(QString socioId, std::optional<RutinaModel> rutina = std::nullopt, QWidget *parent = nullptr);

    const EdicionDeRutina &edicion() const { return edicion_; }
    bool guardando() const { return guardando_; }

private:
    void render();
    void mostrarDias();
    void agregar();
    void guardar();
    async::Task<void> enviar(OrderedJson cuerpo);
    void terminar(const QString &error);

    QString socioId_;
    std::optional<RutinaModel> rutina_;
    EdicionDeRutina edicion_;
    AppTextField *nombre_;
    AppTextField *objetivo_;
    CampoDeTexto *notas_;
    QWidget *dias_;
    FlowLayout *filaDias_;
    FilasPorClave *tarjetas_;
    PlainLabel *sinEjercicios_;
    QPushButton *agregar_;
    QPushButton *quitarDia_;
    PlainLabel *error_;
    FloatingActionButton *guardar_;
    bool guardando_ = false;
};
