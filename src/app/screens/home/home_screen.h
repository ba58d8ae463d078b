#pragma once

#include "core/async/tasks.h"
#include "core/navigation/app_section.h"

#include <QWidget>

#include <vector>

class AppSidebar;
class GrillaDeAccesos;
class HomeTopBar;
class QHBoxLayout;
class QScrollArea;
class RefreshAction;
class ResumenDelDia;
namespace state {
class Consumer;
}

// The home page of a signed-in user: the top bar, the sidebar when the window is wider than
// 900 (nothing marked but "Inicio"), and the dashboard: the day summary and a shortcut tile for
// every section the user may open, in a column at most 1200 wide that scrolls. A card or tile
// opens its page on top of this one. The refresh action beside the date (and F5) asks again
// for today's sales and the notices and reloads the register, turning until the register is
// back. When the sign-in state becomes signed out, every page gives way to the sign-in page.
// Under the top bar, the notices of memberships charged by card and not yet assigned
// (AvisosDeMembresias).
// Children by object name: "actualizar", "accesos", "resumenDelDia", "encabezadoAccesos",
// "avisosDeMembresias".
class HomeScreen : public QWidget {
    Q_OBJECT
public:
    explicit HomeScreen(QWidget *parent = nullptr);

    HomeTopBar *topBar() const { return topBar_; }
    // The sidebar while the window is wide; null otherwise.
    AppSidebar *sidebar() const;
    ResumenDelDia *resumen() const { return resumen_; }
    GrillaDeAccesos *accesos() const { return accesos_; }
    RefreshAction *actualizar() const { return actualizar_; }
    bool isWide() const { return ancho_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void render();
    void avisarCobrosRetenidos();
    void relayout();
    void construirContenido();
    void mostrarAccesos(const std::vector<AppSectionRecord> &secciones);
    void ir(QWidget *pagina);
    void signOut();
    async::Task<void> refrescar();

    state::Consumer *consumer_;
    HomeTopBar *topBar_;
    AppSidebar *sidebar_ = nullptr;
    QHBoxLayout *cuerpo_; // the sidebar, when wide, and the content
    QScrollArea *scroll_;
    RefreshAction *actualizar_;
    ResumenDelDia *resumen_ = nullptr;
    GrillaDeAccesos *accesos_ = nullptr;
    std::vector<AppSection> seccionesMostradas_;
    bool ancho_ = false;
    bool construido_ = false;
};
