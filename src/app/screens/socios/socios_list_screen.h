#pragma once

#include "core/async/tasks.h"

#include <QWidget>

#include <memory>

class AppTextField;
class IconButton;
class PaginaConEstados;
class QMenu;
namespace async {
class TimerHandle;
}
namespace state {
class Consumer;
}

// The Members section: a search by name or DNI (asked 300 ms after the last keystroke), the
// first page of members, and for users who may change members the spreadsheet menu and the
// new-member button. Children by object name: "buscar", "planilla" (its menu holds the
// actions "importar", "plantilla", "exportar"), "nuevoSocio", "actualizar" (also F5).
class SociosListScreen : public QWidget {
    Q_OBJECT
public:
    explicit SociosListScreen(QWidget *parent = nullptr);
    ~SociosListScreen() override;

    PaginaConEstados *lista() const { return lista_; }
    QMenu *menuPlanilla() const { return menu_; }

private:
    void render();
    void buscarLuego(const QString &texto);
    void abrirSocio(const QString &id);

    state::Consumer *consumer_;
    AppTextField *buscar_;
    PaginaConEstados *lista_;
    IconButton *planilla_;
    QWidget *nuevo_;
    QMenu *menu_;
    std::unique_ptr<async::TimerHandle> espera_;
};
