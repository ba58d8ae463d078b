#pragma once

// The label of every text on screen. It always shows plain text: a name from the service such
// as "<b>x</b>" shows as typed, never as markup (a bare QLabel would read it as rich text).
//   auto *nombre = new PlainLabel(cliente.nombre);
//   auto *nota = new PlainLabel(QStringLiteral("Sin conexión"), this);
// A tooltip made of outside text goes through plain_text::setToolTip for the same reason.

#include <QLabel>

class PlainLabel : public QLabel {
    Q_OBJECT
public:
    explicit PlainLabel(QWidget *parent = nullptr);
    explicit PlainLabel(const QString &text, QWidget *parent = nullptr);
};

namespace plain_text {

// A paragraph `ancho` wide, wrapped, as tall as its lines: a dialog sized by its contents
// shows all of it.
PlainLabel *parrafo(const QString &text, int ancho, QWidget *parent = nullptr);

// Sets `text` as the tooltip of `widget`, shown as typed also when it looks like markup.
void setToolTip(QWidget *widget, const QString &text);

} // namespace plain_text
