#pragma once

// The page of the section "Artículos": a search box whose every keystroke searches again, and
// the first page of the catalogue's answer (or every local match without a connection), one
// ArticuloListItem per article; a row opens its detail. Title-row actions: the refresh (F5)
// and, for a user who may change the catalogue, the menu ("Actualizar precios masivo",
// "Exportar a CSV", "Importar desde CSV"); that user also gets the add button.
// Children by object name: "buscar", "menu", "nuevo", "actualizar", "pagina".

#include "core/async/tasks.h"
#include "core/json/json.h"

#include <QWidget>

#include <optional>

class AppScaffold;
class FloatingActionButton;
class IconButton;
class PaginaConEstados;
class QLineEdit;
class QMenu;
namespace state {
class Consumer;
}

class ArticulosListScreen : public QWidget {
public:
    explicit ArticulosListScreen(QWidget *parent = nullptr);

    AppScaffold *scaffold() const { return scaffold_; }
    QMenu *menu() const { return menu_; }
    PaginaConEstados *pagina() const { return pagina_; }
    // True while a menu action runs (its button is disabled meanwhile).
    bool ocupada() const { return ocupada_; }

private:
    void render();
    void abrirDetalle(const QString &id);
    void alElegirDelMenu(const QString &valor);

    // The menu's actions (articulos_list_acciones.cpp).
    void actualizarPreciosMasivo();
    // The change's dialog, for a new change.
    void pedirPreciosMasivo();
    async::Task<void> aplicarPreciosMasivo(async::Task<qint64> pedido);
    async::Task<void> aplicarPreciosMasivo(async::Task<Json> reenvio);
    async::Task<void> exportar();
    async::Task<void> importar();
    // Runs one menu action with the menu disabled; a failure that escapes is logged.
    void ejecutar(async::Task<void> accion);
    void setOcupada(bool ocupada);

    state::Consumer *consumer_;
    AppScaffold *scaffold_;
    QLineEdit *buscar_;
    PaginaConEstados *pagina_;
    IconButton *menuBoton_;
    QMenu *menu_;
    FloatingActionButton *nuevo_;
    bool ocupada_ = false;
};
