#pragma once

// One notice of the notifications page: a rounded card tinted with its level's colour (red for
// an alert, amber otherwise), a round badge with the kind's icon, the title in bold over the
// detail, and a chevron. A click anywhere on it runs its action.
// Children by object name: "titulo", "detalle".

#include "models/notificacion_model.h"

#include <QWidget>

#include <functional>

class AvisoNotificacion : public QWidget {
    Q_OBJECT
public:
    AvisoNotificacion(const NotificacionModel &aviso, std::function<void()> onTap, QWidget *parent = nullptr);

    // The level's colour and the kind's icon name.
    static QColor colorDe(const NotificacionModel &aviso);
    static QString iconoDe(const NotificacionModel &aviso);

    QColor color() const { return color_; }
    QString icono() const { return icono_; }

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> onTap_;
    QColor color_;
    QString icono_;
};
