#pragma once

// A notice that stays at the top of a page until the user deals with it: an icon, a text that
// wraps, an action button and a close button. The action runs and the notice stays (what it
// opens may fail or be left); the close button removes it.
//   auto *aviso = new AvisoFijo(QStringLiteral("info"), texto, {QStringLiteral("Asignar"), [] { ... }});
// Children by object name: "textoAviso", "accionAviso", "descartarAviso".

#include "core/widgets/snack_bar.h"

#include <QFrame>

class QAbstractButton;
class QPushButton;

class AvisoFijo : public QFrame {
    Q_OBJECT
public:
    AvisoFijo(const QString &icono, const QString &texto, snack_bar::Accion accion, QWidget *parent = nullptr);

    QString texto() const;
    QPushButton *accion() const { return accion_; }
    QAbstractButton *descartar() const { return descartar_; }

Q_SIGNALS:
    // The user closed it; it is deleted on the next turn.
    void descartado();

private:
    QPushButton *accion_;
    QAbstractButton *descartar_;
};
