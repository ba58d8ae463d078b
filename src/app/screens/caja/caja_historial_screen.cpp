/*
 * Shows the register history as a page with its own bar and a body that follows a provider. The
 * consumer calls render(), which hands the state of cajaHistorialProvider to pagina_ and fills in
 * the rows when there is data. The refresh action reads that same provider again through the same
 * consumer, so the new list arrives by the same path. The constructor must create pagina_ before
 * the first render.
 */
#include "screens/caja/caja_historial_screen.h"

#include "controllers/caja_controller.h"
#include "core/navigation/navigator.h"
#include "core/state/releer.h"
#include "core/theme/palette.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/pagina_con_estados.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/refresh_action.h"
#include "screens/caja/caja_historial_item.h"
#include "screens/login/session_guard.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kHistorialWidth = 900;

// The page's own bar: back, title and refresh on the brand colour.
class BarraHistorial : public QWidget {
public:
    // The layout makes the bar the parent of the widgets added to it, `refresh` included. `back`
    // is public because the screen decides later whether it is visible.
    BarraHistorial(QWidget *page, RefreshAction *refresh) : QWidget(page) {
        setFixedHeight(56);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(4, 0, 8, 0);
        row->setSpacing(4);
        back = new IconButton(QStringLiteral("arrow_back"), Qt::white, QStringLiteral("Volver"));
        back->setObjectName(QStringLiteral("volver"));
        connect(back, &QAbstractButton::clicked, page, [page] {
            // The navigator is looked up at the click, not when the bar is built. The topmost test
            // keeps a click from popping another page that lies above this one.
            Navigator *nav = Navigator::of(page);
            if (nav && nav->isTopmost(page)) nav->pop();
        });
        auto *title = new PlainLabel(QStringLiteral("Historial de caja"));
        title->setObjectName(QStringLiteral("titulo"));
        title->setStyleSheet(QStringLiteral("color: white; font-size: 18px; font-weight: 700;"));
        row->addWidget(back);
        row->addSpacing(8);
        row->addWidget(title, 1);
        row->addWidget(refresh);
    }

    IconButton *back;

protected:
    // Fills the bar itself; the white icons and title are then painted over it as child widgets.
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), palette::primary); }
};

} // namespace

CajaHistorialScreen::CajaHistorialScreen(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cajaHistorialScreen"));
    // The callback uses pagina_, which is not set yet; nothing may ask for a render before
    // renderNow() below.
    consumer_ = new state::Consumer(this, [this] { render(); });
    auto *refresh = new RefreshAction(this, [this] {
        return state::releer(consumer_, caja_controller::cajaHistorialProvider);
    });

    pagina_ = new PaginaConEstados(
        {.vacio = QStringLiteral("Todavía no hay cajas registradas."),
         .error = [](std::exception_ptr) { return QStringLiteral("No pudimos cargar el historial."); },
         .anchoMaximo = kHistorialWidth,
         .margenes = QMargins(16, 8, 16, 16)});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *barra = new BarraHistorial(this, refresh);
    back_ = barra->back;
    layout->addWidget(barra);
    layout->addWidget(pagina_, 1);

    // First render, done here because render() dereferences pagina_.
    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

void CajaHistorialScreen::showEvent(QShowEvent *event) {
    // Back only when a page lies below this one.
    const Navigator *nav = Navigator::of(this);
    // Decided when the page is shown: while the constructor runs, the page has not been pushed
    // yet, so its place in the navigator is unknown.
    back_->setVisible(nav && nav->canPop());
    QWidget::showEvent(event);
}

void CajaHistorialScreen::render() {
    const auto estado = consumer_->watch(caja_controller::cajaHistorialProvider);
    // A null result means there is no data to list, and the rows are left alone. Otherwise the
    // first function identifies a row by the id of its period and the second builds its widget.
    if (const auto *historial = pagina_->mostrar(estado))
        pagina_->mostrarFilas(historial->data, [](const CajaModel &caja) { return caja.id; },
                              [](const CajaModel &caja) { return new CajaHistorialItem(caja); });
}

