#pragma once

// "Historial de caja": the register periods of the business as the service lists them (first
// page only), newest as it sends them, with the refresh action (F5). A page of its own with a
// plain top bar, not the section frame.
// Children by object name: "cargando", "errorHistorial", "historialVacio", "cajaHistorialItem".

#include "core/async/tasks.h"

#include <QWidget>

class IconButton;
class QScrollArea;
class QStackedWidget;
namespace state {
class Consumer;
}

class CajaHistorialScreen : public QWidget {
public:
    explicit CajaHistorialScreen(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void render();
    async::Task<void> refrescar();

    state::Consumer *consumer_;
    QStackedWidget *stack_;
    QScrollArea *scroll_;
    IconButton *back_;
};
