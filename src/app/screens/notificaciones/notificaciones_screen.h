#pragma once

// "Notificaciones": the business's notices in the service's order, each a card that opens the
// page that deals with it (missing stock, Point charges, quotes) when the signed-in user may
// open that page's section, or "Todo en orden" when there
// are none; a list that could not be read says "No se pudieron leer los avisos" with
// "Reintentar", which reads it again; below them, always, "Ver informe de stock faltante". The
// refresh action (and F5) asks for the list again and turns until it arrives.
// Children by object name: "pagina", "avisos" (the cards' column), "todoEnOrden",
// "avisosSinLeer" with "reintentar", "verFaltantes", "actualizar".

#include "models/notificacion_model.h"
#include "models/user_model.h"

#include <QWidget>

#include <optional>

class PaginaConEstados;
namespace state {
class Consumer;
}

class NotificacionesScreen : public QWidget {
    Q_OBJECT
public:
    explicit NotificacionesScreen(QWidget *parent = nullptr);

    // The page a notice of kind `tipo` opens for `usuario`, or null for a kind that opens
    // nothing or whose section the user may not open (Point charges and quotes need
    // "consultar_ventas").
    static QWidget *paginaPara(const QString &tipo, const std::optional<UserModel> &usuario);

    PaginaConEstados *pagina() const { return pagina_; }

private:
    void render();
    void abrir(const QString &tipo);
    QWidget *contenidoPara(const NotificacionesModel &notificaciones);

    state::Consumer *consumer_;
    PaginaConEstados *pagina_;
    std::optional<NotificacionesModel> mostradas_;
};
