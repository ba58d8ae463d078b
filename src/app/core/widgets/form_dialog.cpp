/*
 * Builds a modal dialog as a column of title, fields and button row, and opens it without blocking
 * the caller. The constructor sets up layouts that the agregar methods fill later; abrir() then
 * shows the dialog, and its finished signal carries the result to the callback. Once closed the
 * dialog deletes itself, so it must be created with new and not be used afterwards.
 */
#include "core/widgets/form_dialog.h"

#include "core/async/tasks.h"
#include "core/widgets/barrera_de_dialogo.h"
#include "core/widgets/plain_label.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

QPushButton *FormDialog::boton(const QString &texto, const QString &nombre, bool relleno) {
    auto *boton = new QPushButton(texto);
    boton->setObjectName(nombre);
    boton->setProperty("variant", relleno ? QStringLiteral("filled") : QStringLiteral("text"));
    // Inside a QDialog a push button is auto-default unless told otherwise, and Enter in a field
    // could then click it.
    boton->setAutoDefault(false);
    boton->setCursor(Qt::PointingHandCursor);
    return boton;
}

FormDialog::FormDialog(Opciones opciones, QWidget *parent)
    : QDialog(parent), cerrarAlTocarFuera_(opciones.cerrarAlTocarFuera) {
    setWindowTitle(opciones.titulo);
    setModal(true);
    if (opciones.anchoMinimo > 0) setMinimumWidth(opciones.anchoMinimo);

    titulo_ = new PlainLabel(opciones.titulo);
    titulo_->setObjectName(QStringLiteral("tituloDialogo"));
    titulo_->setWordWrap(true);
    titulo_->setStyleSheet(QStringLiteral("font-size: 22px;"));

    campos_ = new QVBoxLayout;
    campos_->setContentsMargins(0, 0, 0, 0);
    campos_->setSpacing(opciones.espaciado);

    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    // A nested row that keeps its place left of the cancel button, so buttons added after
    // construction still land there.
    otrosBotones_ = new QHBoxLayout;
    otrosBotones_->setContentsMargins(0, 0, 0, 0);
    botones->addLayout(otrosBotones_);
    if (!opciones.cancelar.isEmpty()) {
        cancelar_ = boton(opciones.cancelar, QStringLiteral("cancelar"), false);
        connect(cancelar_, &QPushButton::clicked, this, &QDialog::reject);
        botones->addWidget(cancelar_);
    }
    confirmar_ = boton(opciones.confirmar, opciones.nombreConfirmar, opciones.confirmarRelleno);
    // The virtual call is made at click time, when the object is complete, so a subclass's
    // override runs.
    connect(confirmar_, &QPushButton::clicked, this, [this] { confirmar(); });
    botones->addWidget(confirmar_);
    // Without a text it stays hidden until the subclass names it.
    if (opciones.confirmar.isEmpty()) confirmar_->hide();

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(24, 24, 24, 16);
    v->setSpacing(16);
    v->addWidget(titulo_);
    v->addLayout(campos_);
    v->addLayout(botones);
}

void FormDialog::abrir(FormDialog *dialog, std::function<void(bool aceptado)> alTerminar) {
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QString contexto = dialog->windowTitle();
    // Connected before the dialog opens, so no close is missed. The title is copied for the
    // warning, and the catch keeps an exception of the callback from passing through Qt's signal
    // delivery, which does not support it.
    connect(dialog, &QDialog::finished, dialog, [contexto, alTerminar = std::move(alTerminar)](int result) {
        if (!alTerminar) return;
        try {
            alTerminar(result == QDialog::Accepted);
        } catch (...) {
            qWarning().noquote() << contexto + QStringLiteral(":") << async::describe(std::current_exception());
        }
    });
    if (dialog->cerrarAlTocarFuera_) {
        barrera_de_dialogo::abrir(dialog);
    } else {
        dialog->open();
    }
}

FormDialog *FormDialog::preguntar(QWidget *parent, Opciones opciones, const QString &texto,
                                  std::function<void(bool si)> respuesta) {
    auto *dialog = new FormDialog(std::move(opciones), parent);
    auto *cuerpo = new PlainLabel(texto);
    cuerpo->setObjectName(QStringLiteral("pregunta"));
    cuerpo->setWordWrap(true);
    dialog->agregar(cuerpo);
    abrir(dialog, std::move(respuesta));
    return dialog;
}

void FormDialog::agregar(QWidget *widget) { campos_->addWidget(widget); }

void FormDialog::agregar(QLayout *layout) { campos_->addLayout(layout); }

void FormDialog::agregarEspacio(int alto) { campos_->addSpacing(alto); }

void FormDialog::agregarBoton(QPushButton *boton) { otrosBotones_->addWidget(boton); }

void FormDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Null unless enfocarAlAbrir() was called; the focus is then left to Qt.
    if (foco_) foco_->setFocus(Qt::OtherFocusReason);
}
