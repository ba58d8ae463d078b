#pragma once

// The modal dialog of a small form: its title in large type, the fields one under another, and
// at its right end the row of buttons, "Cancelar" (closes with nothing) and the confirming one,
// which calls confirmar(): a subclass checks its fields there and accepts when they are valid.
//
//   class ComisionDialog : public FormDialog {
//   public:
//       explicit ComisionDialog(QWidget *parent)
//           : FormDialog({.titulo = QStringLiteral("Comisión sobre sus ventas"),
//                         .confirmar = QStringLiteral("Guardar"), .nombreConfirmar = QStringLiteral("guardar")},
//                        parent) {
//           campo_ = new AppTextField({.label = QStringLiteral("Porcentaje (%)")});
//           agregar(campo_);
//           enfocarAlAbrir(campo_);
//       }
//   protected:
//       void confirmar() override { if (!campo_->text().isEmpty()) accept(); }
//   };
//   FormDialog::abrir(new ComisionDialog(page), [](bool aceptado) { ... });
//
// A dialog with other buttons adds them with agregarBoton; they stand left of "Cancelar" and
// the confirming button, in the order added (an empty text leaves either out).
//
// Children by object name: "tituloDialogo", "cancelar", and the confirming button's name.

#include <QDialog>

#include <functional>

class QHBoxLayout;
class QLabel;
class QLayout;
class QPushButton;
class QVBoxLayout;

class FormDialog : public QDialog {
    Q_OBJECT
public:
    struct Opciones {
        QString titulo;                                         // also the window's title
        QString confirmar;                                      // the confirming button's text; empty: hidden
        QString nombreConfirmar = QStringLiteral("confirmar");  // its object name
        QString cancelar = QStringLiteral("Cancelar");          // empty: no such button (a notice)
        bool confirmarRelleno = false;                          // the confirming button filled, not text
        int anchoMinimo = 380;
        int espaciado = 16; // between the fields
        bool cerrarAlTocarFuera = false; // a click outside it closes it (no longer modal then)
    };

    explicit FormDialog(Opciones opciones, QWidget *parent = nullptr);

    // Opens `dialog` over the window of its parent (it closes with it) and deletes it once it
    // is closed; with cerrarAlTocarFuera, a click on that window closes it. `alTerminar` runs
    // once when it closes, with whether it was accepted; a failure of it goes to the developer
    // output.
    static void abrir(FormDialog *dialog, std::function<void(bool aceptado)> alTerminar);
    // A question: the dialog of `opciones` with `texto` (plain, wrapped) as its body, opened over
    // `parent` as abrir() does. Answers the dialog.
    //   FormDialog::preguntar(this, {.titulo = QStringLiteral("¿Seguro?"), .confirmar = QStringLiteral("Sí")},
    //                         QStringLiteral("No se puede deshacer."), [](bool si) { ... });
    static FormDialog *preguntar(QWidget *parent, Opciones opciones, const QString &texto,
                                 std::function<void(bool si)> respuesta);

    // Adds a widget or a row under what is there.
    void agregar(QWidget *widget);
    void agregar(QLayout *layout);
    void agregarEspacio(int alto);
    // Adds a button to the row, left of "Cancelar" and the confirming one.
    void agregarBoton(QPushButton *boton);
    // A button in the style of the row: text, or filled when `relleno`.
    static QPushButton *boton(const QString &texto, const QString &nombre, bool relleno = false);
    // The widget that takes the keyboard focus when the dialog shows.
    void enfocarAlAbrir(QWidget *widget) { foco_ = widget; }

    QLabel *titulo() const { return titulo_; }
    QPushButton *botonConfirmar() const { return confirmar_; }
    QPushButton *botonCancelar() const { return cancelar_; }

protected:
    // The confirming button (and a field's Enter, where the subclass connects it).
    virtual void confirmar() { accept(); }
    void showEvent(QShowEvent *event) override;

private:
    QLabel *titulo_;
    QVBoxLayout *campos_;
    QHBoxLayout *otrosBotones_;
    QPushButton *confirmar_ = nullptr;
    QPushButton *cancelar_ = nullptr;
    QWidget *foco_ = nullptr;
    bool cerrarAlTocarFuera_;
};
