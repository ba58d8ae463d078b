#pragma once

// The customers: the first page of the service's list, and above it the customers created on
// this computer without a connection that the service has not taken yet ("Pendiente de
// sincronizar"). A customer of the service opens its detail. The refresh action (and F5) asks
// for the list again.

#include "core/async/tasks.h"

#include <QWidget>

class PaginaConEstados;
class RefreshAction;
namespace state {
class Consumer;
}

class ClientesListScreen : public QWidget {
    Q_OBJECT
public:
    explicit ClientesListScreen(QWidget *parent = nullptr);

    PaginaConEstados *pagina() const { return pagina_; }
    RefreshAction *refresco() const { return refresh_; }

private:
    void render();
    void abrir(const QString &id);
    async::Task<void> refrescar();

    state::Consumer *consumer_;
    PaginaConEstados *pagina_;
    RefreshAction *refresh_;
};
