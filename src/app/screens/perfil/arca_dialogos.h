#pragma once

// The two dialogs of the electronic-invoicing set-up page (private to it).

#include "core/widgets/form_dialog.h"

#include <functional>
#include <optional>

class QPlainTextEdit;

// "Pedido de certificado listo": the request text in a box, with "Copiar texto" (to the
// clipboard), "Guardar archivo" (the save dialog with the suggested name reduced to a safe base
// name; when the dialog fails the text goes to the clipboard and the message says so) and
// "Listo". Children by object name: "pedido", "copiar", "guardarArchivo", "listo".
class PedidoDialog : public FormDialog {
    Q_OBJECT
public:
    // Opens the dialog over the window of `parent`; it is deleted when closed.
    static PedidoDialog *abrir(QWidget *parent, const QString &csr, const QString &archivo);

    // The file name offered by "Guardar archivo".
    static QString nombreSugerido(const QString &archivo);

private:
    PedidoDialog(QWidget *parent, QString csr, QString archivo);
    void copiar();
    void guardar();

    QString csr_;
    QString archivo_;
};

// "Cargar certificado": "Elegir archivo .crt" fills the field with the file's text, or the
// text is pasted; "Cargar" answers the field's text as it is, "Cancelar" answers none.
// Children by object name: "elegirArchivo", "certificado", "cargar", "cancelar".
class CertificadoDialog : public FormDialog {
    Q_OBJECT
public:
    using Respuesta = std::function<void(std::optional<QString>)>;

    static CertificadoDialog *abrir(QWidget *parent, Respuesta respuesta);

    QPlainTextEdit *campo() const { return campo_; }

private:
    explicit CertificadoDialog(QWidget *parent);
    void elegirArchivo();

    QPlainTextEdit *campo_;
};
