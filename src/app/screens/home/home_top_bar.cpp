#include "screens/home/home_top_bar.h"

#include "core/theme/palette.h"
#include "screens/home/top_bar_layouts.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QVBoxLayout>

HomeTopBar::HomeTopBar(const std::optional<UserModel> &user, std::function<void()> onSignOut, QWidget *parent)
    : QWidget(parent), user_(user), onSignOut_(std::move(onSignOut)) {
    setObjectName(QStringLiteral("homeTopBar"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, qRound(0.26 * 255)));
    shadow->setOffset(0, 2);
    shadow->setBlurRadius(6);
    setGraphicsEffect(shadow);
    new QVBoxLayout(this);
    // The rows are made when the bar first takes its place, at its window's width.
}

void HomeTopBar::setUser(const std::optional<UserModel> &user) {
    if (user == user_) return;
    user_ = user;
    if (content_) rebuild();
}

bool HomeTopBar::windowIsWide() const { return window()->width() > 900; }

void HomeTopBar::rebuild() {
    top_bar::Data data;
    if (user_) {
        data.name = user_->name;
        data.roleLine = user_->displayRole();
        data.photoUrl = user_->avatarUrl;
        data.businessName = user_->nombreComercio;
        data.logoUrl = user_->logoUrl;
    }
    data.onSignOut = onSignOut_;

    auto *box = static_cast<QVBoxLayout *>(layout());
    if (wide_)
        box->setContentsMargins(24, 16, 24, 16);
    else
        box->setContentsMargins(16, 12, 16, 12);
    if (content_) {
        // Released later: this may run inside one of its buttons' signals.
        content_->hide();
        content_->setParent(nullptr);
        content_->deleteLater();
    }
    content_ = wide_ ? static_cast<QWidget *>(new top_bar::DesktopLayout(data, this))
                     : static_cast<QWidget *>(new top_bar::MobileLayout(data, this));
    box->addWidget(content_);
    // Made while this bar is being shown (a page shown again after the window changed size),
    // the new content would otherwise stay hidden until the next resize.
    content_->show();
}

void HomeTopBar::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // A hidden bar gets its rows when shown: its pending resize may arrive in the middle of a
    // paint with updates switched off, and rows made then would never paint.
    if (isVisible()) ajustarAlAncho();
}

void HomeTopBar::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    ajustarAlAncho();
}

void HomeTopBar::ajustarAlAncho() {
    if (content_ && windowIsWide() == wide_) return;
    wide_ = windowIsWide();
    rebuild();
}

void HomeTopBar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), palette::ink);
}
