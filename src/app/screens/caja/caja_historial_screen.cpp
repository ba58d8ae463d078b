#include "screens/caja/caja_historial_screen.h"

#include "controllers/caja_controller.h"
#include "core/navigation/navigator.h"
#include "core/theme/palette.h"
#include "core/widgets/icon_button.h"
#include "core/widgets/refresh_action.h"
#include "screens/caja/caja_historial_item.h"
#include "screens/caja/caja_vistas.h"
#include "screens/login/session_guard.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

using HistorialState = state::AsyncValue<PaginatedResponse<CajaModel>>;

constexpr int kHistorialWidth = 900;

// The page's own bar: back, title and refresh on the brand colour.
class BarraHistorial : public QWidget {
public:
    BarraHistorial(QWidget *page, RefreshAction *refresh) : QWidget(page) {
        setFixedHeight(56);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(4, 0, 8, 0);
        row->setSpacing(4);
        back = new IconButton(QStringLiteral("arrow_back"), Qt::white, QStringLiteral("Volver"));
        back->setObjectName(QStringLiteral("volver"));
        connect(back, &QAbstractButton::clicked, page, [page] {
            Navigator *nav = Navigator::of(page);
            if (nav && nav->isTopmost(page)) nav->pop();
        });
        auto *title = new QLabel(QStringLiteral("Historial de caja"));
        title->setObjectName(QStringLiteral("titulo"));
        title->setTextFormat(Qt::PlainText);
        title->setStyleSheet(QStringLiteral("color: white; font-size: 18px; font-weight: 700;"));
        row->addWidget(back);
        row->addSpacing(8);
        row->addWidget(title, 1);
        row->addWidget(refresh);
    }

    IconButton *back;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), palette::primary); }
};

QWidget *listaHistorial(const std::vector<CajaModel> &cajas) {
    auto *outer = new QWidget;
    auto *row = new QHBoxLayout(outer);
    row->setContentsMargins(16, 8, 16, 16);
    auto *list = new QWidget;
    list->setMaximumWidth(kHistorialWidth);
    auto *v = new QVBoxLayout(list);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    for (size_t i = 0; i < cajas.size(); ++i) {
        if (i > 0) {
            auto *divider = new QFrame;
            divider->setFrameShape(QFrame::HLine);
            v->addWidget(divider);
        }
        v->addWidget(new CajaHistorialItem(cajas[i]));
    }
    v->addStretch(1);
    row->addStretch(1);
    row->addWidget(list, 100);
    row->addStretch(1);
    return outer;
}

} // namespace

CajaHistorialScreen::CajaHistorialScreen(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cajaHistorialScreen"));
    consumer_ = new state::Consumer(this, [this] { render(); });
    auto *refresh = new RefreshAction(this, [this] { return refrescar(); });

    stack_ = new QStackedWidget;
    stack_->addWidget(caja_vistas::paginaCargando());
    stack_->addWidget(caja_vistas::textoCentrado(QStringLiteral("No pudimos cargar el historial."),
                                                 QStringLiteral("errorHistorial")));
    stack_->addWidget(caja_vistas::textoCentrado(QStringLiteral("Todavía no hay cajas registradas."),
                                                 QStringLiteral("historialVacio")));
    scroll_ = caja_vistas::areaDeContenido();
    stack_->addWidget(scroll_);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *barra = new BarraHistorial(this, refresh);
    back_ = barra->back;
    layout->addWidget(barra);
    layout->addWidget(stack_, 1);

    consumer_->renderNow();
    session_guard::returnToLoginOnSignOut(this, consumer_);
}

void CajaHistorialScreen::showEvent(QShowEvent *event) {
    // Back only when a page lies below this one.
    const Navigator *nav = Navigator::of(this);
    back_->setVisible(nav && nav->canPop());
    QWidget::showEvent(event);
}

void CajaHistorialScreen::render() {
    const HistorialState historial = consumer_->watch(caja_controller::cajaHistorialProvider);
    if (historial.isLoading()) {
        stack_->setCurrentIndex(0);
    } else if (historial.hasError()) {
        stack_->setCurrentIndex(1);
    } else if (historial.value().data.empty()) {
        stack_->setCurrentIndex(2);
    } else {
        if (QWidget *old = scroll_->takeWidget()) old->deleteLater();
        scroll_->setWidget(listaHistorial(historial.value().data));
        stack_->setCurrentIndex(3);
    }
}

async::Task<void> CajaHistorialScreen::refrescar() {
    consumer_->invalidate(caja_controller::cajaHistorialProvider);
    auto settled = consumer_->read(caja_controller::cajaHistorialProvider.future());
    try {
        co_await std::move(settled);
    } catch (...) {
        // The page shows the failure itself.
    }
}
