/*
 * Shared pieces for the cash dialogs: amount reading, field decorations, labels, buttons and the
 * reply on closing. The two decorations are QObjects that filter the line edit's events and
 * recompute their whole look in refresh(), so they need no record of earlier state. The builders
 * return widgets without a parent, which the caller must place in a layout or give an owner.
 */
#include "screens/caja/caja_campos.h"

#include "core/formato/dinero.h"
#include "core/widgets/app_text_field.h"

#include "core/async/tasks.h"

#include <QDebug>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace caja_campos {

namespace {

// Keeps a fixed text before the typed one once the label has floated up.
class PrefijoDeCampo : public QObject {
public:
    // The field is the parent of this object, so the decoration lives exactly as long as the field
    // and nobody has to keep a pointer to it.
    PrefijoDeCampo(AppTextField *field, const QString &prefix) : QObject(field), edit_(field->lineEdit()) {
        label_ = new QLabel(prefix, edit_);
        label_->setObjectName(QStringLiteral("prefijo"));
        label_->setTextFormat(Qt::PlainText);
        label_->setFont(edit_->font());
        // The label lies over the line edit; letting clicks through means pressing on the prefix
        // still focuses the field.
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        edit_->installEventFilter(this);
        connect(edit_, &QLineEdit::textChanged, this, [this] { refresh(); });
        refresh();
    }

protected:
    // Only watches: returning false lets the line edit handle each event as usual. Resize matters
    // because the label takes its height from the edit.
    bool eventFilter(QObject *, QEvent *event) override {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Resize:
            refresh();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void refresh() {
        // An empty field without focus shows no prefix, leaving the room to the resting label.
        // Text set from code counts as well, through textChanged.
        const bool shown = edit_->hasFocus() || !edit_->text().isEmpty();
        const int width = label_->sizeHint().width();
        label_->setGeometry(0, 0, width, edit_->height());
        label_->setVisible(shown);
        // The left margin equals the label's width, so typed text starts right after the prefix;
        // it returns to 0 when the prefix hides.
        edit_->setTextMargins(shown ? width : 0, 0, 0, 0);
    }

    QLineEdit *edit_;
    QLabel *label_;
};

// Shows the placeholder only while the field is focused, so it never sits under the label.
class PistaDeCampo : public QObject {
public:
    PistaDeCampo(AppTextField *field, QString hint) : QObject(field), edit_(field->lineEdit()), hint_(std::move(hint)) {
        edit_->installEventFilter(this);
        refresh();
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) refresh();
        return false;
    }

private:
    void refresh() { edit_->setPlaceholderText(edit_->hasFocus() ? hint_ : QString()); }

    QLineEdit *edit_;
    QString hint_;
};

} // namespace

// Accepts a comma or a point as decimal mark by turning commas into points: "12,50" is parsed as
// "12.50". Unreadable and negative amounts both give none; 0 is valid.
std::optional<qint64> leerMonto(const QString &typed) {
    QString text = typed;
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const std::optional<qint64> centavos = dinero::parsear(text);
    if (!centavos || *centavos < 0) return std::nullopt;
    return centavos;
}

AppTextField *campoMonto(const QString &label, const QString &objectName) {
    auto *field = new AppTextField({.label = label, .keyboard = AppTextField::Keyboard::Number});
    field->setObjectName(objectName);
    new PrefijoDeCampo(field, QStringLiteral("$ "));
    return field;
}

void ponerPista(AppTextField *field, const QString &hint) { new PistaDeCampo(field, hint); }

QLabel *tituloDialogo(const QString &text) {
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("tituloDialogo"));
    // Plain text keeps Qt from treating a text that looks like markup as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("font-size: 22px;"));
    return label;
}

QLabel *lineaGris(const QString &text, const QString &objectName) {
    auto *label = new QLabel(text);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setProperty("role", QStringLiteral("muted"));
    return label;
}

QPushButton *botonDialogo(const QString &text, const QString &objectName) {
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setProperty("variant", QStringLiteral("text"));
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter in a field
    // could then press one of them.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// The stretch pushes both buttons to the right. The row has no parent yet and must be added to the
// dialog's layout.
QLayout *filaBotones(QPushButton *cancelar, QPushButton *confirmar) {
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(cancelar);
    row->addWidget(confirmar);
    return row;
}

// finished is emitted for accepting and rejecting alike, so the caller gets an answer either way.
// With the dialog as context, the connection ends when it is destroyed.
void alTerminar(QDialog *dialog, const QString &contexto, std::function<void(bool accepted)> responder) {
    QObject::connect(dialog, &QDialog::finished, dialog, [contexto, responder = std::move(responder)](int result) {
        // Qt does not support exceptions passing out of a slot through signal delivery, so a
        // failure in the callback stops here and is logged with its context.
        try {
            responder(result == QDialog::Accepted);
        } catch (...) {
            qWarning().noquote() << contexto + QStringLiteral(":") << async::describe(std::current_exception());
        }
    });
}

} // namespace caja_campos
