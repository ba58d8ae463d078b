#pragma once

// "Historial de caja": the register periods of the business as the service lists them (first
// page only), newest as it sends them, with the refresh action (F5). A page of its own with a
// plain top bar, not the section frame.
// The body is a PaginaConEstados: "cargando", "mensaje" (the failure or the empty list),
// "cajaHistorialItem" (each row).

#include <QWidget>

class IconButton;
class PaginaConEstados;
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

    state::Consumer *consumer_;
    PaginaConEstados *pagina_;
    IconButton *back_;
};
