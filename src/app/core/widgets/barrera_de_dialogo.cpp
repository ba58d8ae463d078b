/*
 * Shows a dialog non-modally above a transparent widget that covers the parent's whole window, so
 * a press beside the dialog lands on that widget and rejects it. An event filter on the window
 * keeps the cover at full size, and the cover is removed when the dialog finishes or is destroyed.
 * A dialog without a parent opens with no cover.
 */
#include "core/widgets/barrera_de_dialogo.h"

#include <QDialog>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>

namespace {

const char *const kNombreBarrera = "barreraDeDialogo";

// Covers its window, follows its size and rejects the dialog on a press.
class BarreraDeDialogo : public QWidget {
public:
    BarreraDeDialogo(QWidget *ventana, QDialog *dialogo) : QWidget(ventana), dialogo_(dialogo) {
        setObjectName(QLatin1String(kNombreBarrera));
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(ventana->rect());
        ventana->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            raise();
        }
        return false;
    }
    void mousePressEvent(QMouseEvent *event) override {
        // Accepted so that the press does not travel on to the window beneath.
        event->accept();
        if (dialogo_) dialogo_->reject();
    }

private:
    QPointer<QDialog> dialogo_;
};

} // namespace

namespace barrera_de_dialogo {

void abrir(QDialog *dialog) {
    QWidget *padre = dialog->parentWidget();
    if (padre) {
        auto *barrera = new BarreraDeDialogo(padre->window(), dialog);
        barrera->raise();
        barrera->show();
        QPointer<QWidget> guardada(barrera);
        const auto quitar = [guardada] {
            if (guardada) guardada->deleteLater();
        };
        QObject::connect(dialog, &QDialog::finished, barrera, quitar);
        // A dialog deleted without finishing emits only this one; without it the barrier would
        // stay and keep blocking the window.
        QObject::connect(dialog, &QObject::destroyed, barrera, quitar);
    }
    // Not modal: a modal dialog would keep the presses away from the barrier.
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

QWidget *de(QWidget *ventana) { return ventana->findChild<QWidget *>(QLatin1String(kNombreBarrera)); }

} // namespace barrera_de_dialogo
