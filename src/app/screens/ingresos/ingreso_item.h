#pragma once

#include "models/ingreso_model.h"

#include "core/widgets/form_dialog.h"

#include <QWidget>

#include <exception>
#include <functional>
#include <memory>

class AppTextField;
class IngresosRepository;
class ListTile;
class QPushButton;

// One check-in of the day list: the icon of its outcome, who (or the DNI ending), the time and
// the explanation, the health and certificate tags, and "Dejar pasar" for a refused member of
// today. A row with a member opens the member's record. While its dialog is open or its
// let-through runs, a second press does nothing, and while it runs the button is busy.
// Children by object name: "fila" (the ListTile), "dejarPasar", "etiquetas" (tag labels are
// "etiqueta").
class IngresoItem : public QWidget {
    Q_OBJECT
public:
    // What a row shows: the record and whether today is shown.
    struct Contenido {
        IngresoModel ingreso;
        bool hoy = false;
        bool operator==(const Contenido &) const = default;
    };

    IngresoItem(Contenido contenido, std::shared_ptr<IngresosRepository> repository, QWidget *parent = nullptr);

    // Asks for the reason and lets the member through.
    void dejarPasar();
    bool registrando() const { return registrando_; }

private:
    void registrar(std::optional<QString> nota);
    void terminar(std::exception_ptr error);

    Contenido contenido_;
    QPushButton *boton_ = nullptr;
    bool preguntando_ = false;
    bool registrando_ = false;
    std::shared_ptr<IngresosRepository> repository_;
};

// "¿Dejar pasar a …?" with the optional reason; accepted, motivo() is the trimmed text.
// Children by object name: "motivo", "confirmarDejarPasar".
class DejarPasarDialog : public FormDialog {
    Q_OBJECT
public:
    explicit DejarPasarDialog(const QString &nombre, QWidget *parent = nullptr);
    QString motivo() const;

private:
    AppTextField *motivo_;
};

namespace ingresos_screen {

// The row's title: the member's name, else "DNI terminado en " and the DNI ending (or "---").
QString tituloDeIngreso(const IngresoModel &ingreso);
// HH:MM of a local time, "" without one.
QString horaDe(const std::optional<QDateTime> &momento);
// dd/mm/yyyy of a local time, "" without one.
QString fechaDe(const std::optional<QDateTime> &momento);
// The leading icon of a record: its Material name and colour.
QWidget *iconoDeIngreso(const IngresoModel &ingreso);

} // namespace ingresos_screen
