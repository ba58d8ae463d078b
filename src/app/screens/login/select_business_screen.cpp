/*
 * Shows one card for each business in the pending choice and rebuilds them when that choice or the
 * sign-in state changes. A tap runs through elegir to the auth controller's selectTenant. Success
 * isn't handled there: it arrives through the listener on the auth state, which replaces all pages
 * with the home page. Being popped from the navigator clears the pending choice, so showEvent has
 * to find that navigator first.
 */
#include "screens/login/select_business_screen.h"

#include "controllers/auth_controller.h"
#include "core/async/tasks.h"
#include "core/navigation/navigator.h"
#include "core/theme/fonts.h"
#include "core/theme/palette.h"
#include "core/widgets/busy_spinner.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"
#include "core/widgets/snack_bar.h"
#include "providers/auth_providers.h"
#include "screens/home/home_screen.h"
#include "screens/login/auth_layout.h"
#include "screens/login/login_error.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using AuthState = state::AsyncValue<std::optional<UserModel>>;
using Choice = std::optional<PendingTenantSelection>;

namespace {

// One business: its name (on up to two lines, cut with "…" beyond them) and a chevron, or a
// small spinner while a sign-in runs.
class TarjetaNegocio : public QAbstractButton {
public:
    // A card's loading look is fixed here for its whole life; a change of state reaches the page
    // through render, which makes new cards.
    TarjetaNegocio(const TenantOption &tenant, bool loading) {
        setObjectName(QStringLiteral("negocio:") + tenant.id);
        setText(tenant.nombreComercio);
        setCursor(loading ? Qt::ArrowCursor : Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
        setMinimumHeight(64);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(20, 10, 16, 10);
        row->setSpacing(12);
        auto *name = new ElidedLabel(2);
        name->setObjectName(QStringLiteral("nombreNegocio"));
        name->setText(tenant.nombreComercio);
        name->setColor(Qt::white);
        QFont font(fonts::kFamily);
        font.setPixelSize(17);
        font.setBold(true);
        name->setFont(font);
        // The name and the chevron let the mouse through, so a press on either lands on the button
        // beneath.
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(name, 1, Qt::AlignVCenter);
        if (loading) {
            row->addWidget(new BusySpinner(palette::accent, 18, 2));
        } else {
            auto *chevron = new PlainLabel;
            chevron->setPixmap(material_icons::icon(QStringLiteral("chevron_right"), palette::lavender).pixmap(24, 24));
            chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->addWidget(chevron);
        }
        // A disabled button emits no clicked, so no second business can be picked while a sign-in
        // runs.
        setEnabled(!loading);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
        QColor fill = palette::ink;
        // Pressing wins over hovering: lighter(135) gives 35% more brightness, lighter(120) gives
        // 20%, and a disabled card keeps the plain ink.
        if (isEnabled() && (isDown() || underMouse())) fill = fill.lighter(isDown() ? 135 : 120);
        p.fillPath(path, fill);
        if (hasFocus()) {
            p.setPen(QPen(palette::accent, 1.5));
            p.drawPath(path);
        }
    }
    // paintEvent reads underMouse, so entering and leaving each ask for a repaint.
    void enterEvent(QEnterEvent *event) override {
        QAbstractButton::enterEvent(event);
        update();
    }
    void leaveEvent(QEvent *event) override {
        QAbstractButton::leaveEvent(event);
        update();
    }
};

} // namespace

SelectBusinessScreen::SelectBusinessScreen(QWidget *parent) : QWidget(parent) {
    auto *form = new QWidget;
    auto *v = new QVBoxLayout(form);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(16);
    v->addWidget(AuthLayout::titulo(QStringLiteral("Elegí tu gimnasio")));
    tarjetas_ = new QVBoxLayout;
    tarjetas_->setSpacing(10);
    v->addLayout(tarjetas_);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(new AuthLayout(form, true, true));

    consumer_ = new state::Consumer(this, [this] { render(); });
    // render fills tarjetas_, so the first run has to come after that layout exists.
    consumer_->renderNow();
    // Loading is passed over and only a settled state acts: an error stays on this page with its
    // message, a user leads home, and no user does nothing.
    consumer_->listen<AuthState>(auth_controller::authControllerProvider, [this](const AuthState *, const AuthState &next) {
        if (next.isLoading()) return;
        if (next.hasError()) {
            snack_bar::show(this, login_error::mensajeDeLogin(next.error()));
        } else if (next.valueOrNull() && next.valueOrNull()->has_value()) {
            if (Navigator *n = Navigator::of(this)) n->replaceAll(new HomeScreen);
        }
    });
}

void SelectBusinessScreen::render() {
    const Choice choice = consumer_->watch(auth_providers::pendingTenantSelectionProvider);
    const bool loading = consumer_->watch(auth_controller::authControllerProvider).isLoading();
    // takeAt hands over the layout item but not its widget, so both are disposed of. The old card
    // is hidden at once so as not to show beside the new ones, and deleteLater lets it outlive a
    // click handler of its own that led to this rebuild.
    while (QLayoutItem *item = tarjetas_->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    if (!choice) return;
    for (const TenantOption &tenant : tenantsOf(*choice)) {
        auto *card = new TarjetaNegocio(tenant, loading);
        // The id is copied because tenant refers into choice, which ends with this call, while the
        // click comes later.
        const QString id = tenant.id;
        connect(card, &QAbstractButton::clicked, this, [this, id] { elegir(id); });
        tarjetas_->addWidget(card);
    }
}

void SelectBusinessScreen::elegir(const QString &tenantId) {
    auto controller = consumer_->read(auth_controller::authControllerProvider.notifier());
    // Covers a tap that arrives after a sign-in has begun but before the cards are rebuilt as
    // disabled.
    if (consumer_->read(auth_controller::authControllerProvider).isLoading()) return;
    // The page may be gone by the time the task fails, so the failure handler checks a guarded
    // pointer and not this.
    const QPointer<SelectBusinessScreen> self(this);
    async::detach(controller->selectTenant(tenantId), [self](std::exception_ptr e) {
        if (self) snack_bar::show(self, login_error::mensajeDeLogin(e));
    });
}

void SelectBusinessScreen::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    Navigator *n = Navigator::of(this);
    // A page can be shown many times; remembering the navigator connects popped once and not again
    // at each show.
    if (!n || n == navigator_) return;
    navigator_ = n;
    // Left by going back: the choice is dropped.
    connect(n, &Navigator::popped, this, [this](QWidget *page, const QVariant &) {
        // The signal reports whichever page was popped, so others are ignored.
        if (page != this) return;
        consumer_->read(auth_providers::pendingTenantSelectionProvider.notifier())->set(std::nullopt);
    });
}
