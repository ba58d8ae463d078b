/*
 * Gives a text field a placeholder only while it has the focus, using an event filter that the
 * field owns and destroys with itself.
 */
#include "screens/empleados/pista_de_campo.h"

#include "core/widgets/app_text_field.h"

#include <QEvent>
#include <QLineEdit>

namespace {

class PistaAlEnfocar : public QObject {
public:
    PistaAlEnfocar(QLineEdit *edit, QString pista) : QObject(edit), edit_(edit), pista_(std::move(pista)) {
        edit->installEventFilter(this);
        // A field that is already focused gets no FocusIn now, so its hint is set directly.
        if (edit->hasFocus()) edit->setPlaceholderText(pista_);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == edit_ && event->type() == QEvent::FocusIn) edit_->setPlaceholderText(pista_);
        if (watched == edit_ && event->type() == QEvent::FocusOut) edit_->setPlaceholderText(QString());
        // The event must go on, or the field would miss its own focus handling.
        return false;
    }

private:
    QLineEdit *edit_;
    QString pista_;
};

} // namespace

namespace pista_de_campo {
void poner(AppTextField *campo, const QString &pista) { new PistaAlEnfocar(campo->lineEdit(), pista); }
} // namespace pista_de_campo
