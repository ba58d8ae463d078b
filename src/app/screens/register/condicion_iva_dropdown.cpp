/*
 * Joins a read-only text field and a popup menu into one choice field. The arrow, a mouse press or
 * an opening key leads to abrir(); picking an entry leads to elegir(), which stores the value,
 * shows its label and then calls the callback. The choice lives in value_, and the field's text is
 * only its label.
 */
#include "screens/register/condicion_iva_dropdown.h"

#include "core/theme/palette.h"
#include "core/widgets/app_text_field.h"
#include "core/widgets/material_icons.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The menu is filled from this array in this order, so a new status needs an entry here as well as
// a case in etiqueta().
constexpr CondicionIva kValores[] = {CondicionIva::monotributista, CondicionIva::responsableInscripto,
                                     CondicionIva::exento};
} // namespace

CondicionIvaDropdown::CondicionIvaDropdown(std::optional<CondicionIva> value, OnChanged onChanged,
                                           const QString &errorText, QWidget *parent)
    : QWidget(parent), onChanged_(std::move(onChanged)) {
    auto *arrow = new QToolButton;
    arrow->setAutoRaise(true);
    // Keeps the keyboard focus on the line edit, where the event filter listens for the opening
    // keys.
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setIcon(material_icons::icon(QStringLiteral("arrow_drop_down"), palette::lavender));
    arrow->setIconSize(QSize(24, 24));
    connect(arrow, &QToolButton::clicked, this, &CondicionIvaDropdown::abrir);
    field_ = new AppTextField({.label = QStringLiteral("Condición frente al IVA"), .suffix = arrow, .errorText = errorText});
    field_->lineEdit()->setReadOnly(true);
    field_->lineEdit()->setCursor(Qt::PointingHandCursor);
    field_->setCursor(Qt::PointingHandCursor);
    // Both widgets are filtered because a press on the text reaches the line edit, while one
    // elsewhere on the field reaches field_.
    field_->lineEdit()->installEventFilter(this);
    field_->installEventFilter(this);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(field_);
    setFocusProxy(field_);

    menu_ = new QMenu(this);
    for (CondicionIva c : kValores) {
        QAction *a = menu_->addAction(etiqueta(c));
        connect(a, &QAction::triggered, this, [this, c] { elegir(c); });
    }
    // Shows the starting value without calling onChanged_, which only elegir() does.
    setValue(value);
}

QString CondicionIvaDropdown::etiqueta(CondicionIva value) {
    switch (value) {
    case CondicionIva::monotributista: return QStringLiteral("Monotributista");
    case CondicionIva::responsableInscripto: return QStringLiteral("Responsable Inscripto");
    case CondicionIva::exento: return QStringLiteral("Exento");
    }
    // Reached only by a number outside the three enumerators.
    return {};
}

void CondicionIvaDropdown::setValue(std::optional<CondicionIva> value) {
    value_ = value;
    field_->setText(value ? etiqueta(*value) : QString());
}

void CondicionIvaDropdown::setErrorText(const QString &text) { field_->setErrorText(text); }

QString CondicionIvaDropdown::errorText() const { return field_->errorText(); }

void CondicionIvaDropdown::abrir() {
    menu_->setMinimumWidth(field_->width());
    // The menu hangs from the field's lower left corner: for a field 56 pixels high, from its
    // local point (0, 56).
    menu_->popup(field_->mapToGlobal(QPoint(0, field_->height())));
}

void CondicionIvaDropdown::elegir(CondicionIva value) {
    setValue(value);
    if (onChanged_) onChanged_(value);
}

bool CondicionIvaDropdown::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // Focus is set by hand so that a press outside the line edit also brings the keyboard to
        // it. The press is then consumed and does not reach the widget.
        field_->lineEdit()->setFocus(Qt::MouseFocusReason);
        abrir();
        return true;
    }
    if (watched == field_->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            abrir();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
