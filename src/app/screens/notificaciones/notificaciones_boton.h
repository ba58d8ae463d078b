#pragma once

// The notifications bell of the top bar: a white outlined bell with a badge holding the
// count of notices ("99+" from 100), red when one of them is an alert and orange otherwise,
// hidden at 0; a grey "?" while the list could not be read (the count is not known, which is
// not none). Pressing it opens the notifications page. While it exists the application's one
// poll keeps the list fresh (notificaciones_sondeo), however many bells are open.

#include "core/widgets/icon_button.h"

namespace state {
class Consumer;
}
struct NotificacionesModel;

class NotificacionesBoton : public IconButton {
    Q_OBJECT
public:
    explicit NotificacionesBoton(QWidget *parent = nullptr);
    ~NotificacionesBoton() override;

    // The badge's text: empty (no badge) for 0, the digits up to 99, "99+" from 100.
    static QString textoDelContador(qint64 cantidad);
    // The badge's colour: red when some notice is an alert, orange otherwise.
    static QColor colorDelContador(const NotificacionesModel &notificaciones);

    QString badgeText() const { return badge_; }
    QColor badgeColor() const { return badgeColor_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void render();

    state::Consumer *consumer_;
    QString badge_;
    QColor badgeColor_;
};
