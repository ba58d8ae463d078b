/*
 * Shows the customer of the sale as a clickable field and reports requests to change it. The field
 * never alters its own value: a choice in the search dialog or a click on the close button only
 * calls onChanged_, and the display changes when the owner calls setCliente(). An owner that
 * ignores the callback therefore leaves the old customer on show.
 */
#include "screens/ventas/cliente_selector_field.h"

#include "core/theme/palette.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"
#include "screens/ventas/cliente_buscador_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

ClienteSelectorField::ClienteSelectorField(std::optional<ClienteModel> cliente, OnChanged onChanged, QWidget *parent)
    : QFrame(parent), cliente_(std::move(cliente)), onChanged_(std::move(onChanged)) {
    setObjectName(QStringLiteral("clienteSelector"));
    setCursor(Qt::PointingHandCursor);
    // Makes the frame reachable with Tab as well as by click, which keyPressEvent() and the focus
    // border rely on.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Cliente"));
    // The rules select by object name, so the border applies to this frame and not to the labels
    // inside, which are frames too. Renaming the object would lose the style.
    setStyleSheet(QStringLiteral("QFrame#clienteSelector { border: 1px solid %1; border-radius: 8px; background: white; }"
                                 "QFrame#clienteSelector:focus { border: 2px solid %2; }")
                      .arg(palette::hairline.name(), palette::primary.name()));

    auto *etiqueta = new PlainLabel(QStringLiteral("Cliente"));
    etiqueta->setProperty("role", QStringLiteral("muted"));
    etiqueta->setStyleSheet(QStringLiteral("font-size: 12px; border: none;"));
    nombre_ = new PlainLabel;
    nombre_->setObjectName(QStringLiteral("clienteNombre"));
    nombre_->setStyleSheet(QStringLiteral("font-size: 16px; border: none;"));
    // A long name wraps within the field instead of widening whatever holds it.
    nombre_->setWordWrap(true);
    nombre_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *textos = new QVBoxLayout;
    textos->setSpacing(0);
    textos->addWidget(etiqueta);
    textos->addWidget(nombre_);

    lupa_ = new QLabel;
    lupa_->setStyleSheet(QStringLiteral("border: none;"));
    lupa_->setPixmap(material_icons::icon(QStringLiteral("search"), palette::muted).pixmap(22, 22));
    quitar_ = new IconButton(QStringLiteral("close"), palette::muted, QStringLiteral("Quitar cliente"), 20);
    quitar_->setObjectName(QStringLiteral("quitarCliente"));
    // Asks for the final consumer; the name stays until the owner answers with setCliente().
    connect(quitar_, &QAbstractButton::clicked, this, [this] {
        if (onChanged_) onChanged_(std::nullopt);
    });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 6, 6);
    row->setSpacing(8);
    row->addLayout(textos, 1);
    row->addWidget(lupa_);
    row->addWidget(quitar_);
    // Runs once the name, the magnifier and the close button all exist, since it sets the three.
    refrescar();
}

void ClienteSelectorField::setCliente(std::optional<ClienteModel> cliente) {
    cliente_ = std::move(cliente);
    refrescar();
}

QString ClienteSelectorField::texto() const {
    return cliente_ ? cliente_->nombre : QStringLiteral("Consumidor final");
}

// Brings the display in line with cliente_, so it must follow each change of it. Either the
// magnifier or the close button is visible, never both: there is nothing to remove while no
// customer is set.
void ClienteSelectorField::refrescar() {
    nombre_->setText(texto());
    lupa_->setVisible(!cliente_);
    quitar_->setVisible(cliente_.has_value());
}

// Common to mouse and keyboard. The dialog reports after this function has returned, so the
// callback checks that the field still exists. Cancelling the dialog calls nothing, whereas an
// empty optional means that the final consumer was chosen.
void ClienteSelectorField::elegir() {
    if (!isEnabled()) return;
    QPointer<ClienteSelectorField> self(this);
    ClienteBuscadorDialog::abrir(this, [self](std::optional<ClienteModel> elegido) {
        if (self && self->onChanged_) self->onChanged_(std::move(elegido));
    });
}

void ClienteSelectorField::mouseReleaseEvent(QMouseEvent *event) {
    // A press that is dragged off the field before release does not open the search.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) elegir();
    QFrame::mouseReleaseEvent(event);
}

void ClienteSelectorField::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        elegir();
        // Skips the base handler, which would ignore the key and let it travel on to the parent,
        // where Enter could trigger something else.
        return;
    }
    QFrame::keyPressEvent(event);
}

void ClienteSelectorField::changeEvent(QEvent *event) {
    QFrame::changeEvent(event);
    // Qt also sends this event when an ancestor is enabled or disabled, so the cursor stays right
    // when the whole form is locked.
    if (event->type() == QEvent::EnabledChange) setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}
