#pragma once

// What the customer did with a quote's link, as the detail tells it: accepted, rejected, expired,
// opened or sent (the first that applies), in a tinted box with its symbol, and the customer's
// comment in italics below. Nothing when none applies.

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QWidget>

#include <optional>

struct PresupuestoModel;

namespace aviso_cliente {

struct Aviso {
    QString icono; // a Material icon name
    QColor color;
    QString texto;
};

// The notice of a quote, or none. An answer without its date leaves the date out.
std::optional<Aviso> avisoDe(const PresupuestoModel &presupuesto);

// "05/03 a las 09:07", in the time as held (local).
QString cuando(const QDateTime &momento);

// The notice as a widget (object name "avisoCliente", its text "avisoTexto", the comment
// "avisoComentario"), or null when there is none.
QWidget *crear(const PresupuestoModel &presupuesto);

} // namespace aviso_cliente
