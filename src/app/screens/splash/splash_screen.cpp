/*
 * Builds the start page and leaves it once the sign-in state is no longer loading. The constructor
 * reads that state once and also listens for changes; both paths end in seguir, which swaps the
 * page at most once. The product mark is handled apart from this: resize and show events call
 * ajustarMarca, which rebuilds it when the window crosses the desktop breakpoint.
 */
#include "screens/splash/splash_screen.h"

#include "controllers/auth_controller.h"
#include "core/breakpoints/breakpoints.h"
#include "core/navigation/navigator.h"
#include "core/theme/app_theme.h"
#include "core/theme/palette.h"
#include "core/widgets/busy_spinner.h"
#include "core/widgets/company_title.h"
#include "core/widgets/gimnasio_brand.h"
#include "screens/home/home_screen.h"
#include "screens/login/login_screen.h"

#include <QVBoxLayout>

using AuthState = state::AsyncValue<std::optional<UserModel>>;

SplashScreen::SplashScreen(QWidget *parent) : QWidget(parent) {
    AppTheme::dark().apply(this);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(24, 0, 24, 24);
    v->setSpacing(0);
    v->addStretch(1);
    marca_ = new QVBoxLayout;
    v->addLayout(marca_);
    v->addSpacing(40);
    v->addWidget(new BusySpinner(palette::accent, 28, 2.5), 0, Qt::AlignHCenter);
    v->addStretch(1);
    v->addWidget(new CompanyTitle(20, 11, true), 0, Qt::AlignHCenter);
    ajustarMarca();

    consumer_ = new state::Consumer(this, {});
    const AuthState now = consumer_->read(auth_controller::authControllerProvider);
    // A state that has already settled may bring no further change to listen for, so it is
    // followed here. The wait for the first frame matters because seguir returns without effect
    // unless the page is current and inside a Navigator.
    if (!now.isLoading()) navigation::afterFirstFrame(this, [this, now] { seguir(now); });
    consumer_->listen<AuthState>(auth_controller::authControllerProvider, [this](const AuthState *, const AuthState &next) {
        if (!next.isLoading()) seguir(next);
    });
}

template <typename S> void SplashScreen::seguir(const S &state) {
    if (navegado_ || !navigation::isCurrent(this)) return;
    Navigator *n = Navigator::of(this);
    if (!n) return;
    // Set before replacing, so a later state change cannot navigate again. The early returns above
    // leave it false, and a later settled state can still try.
    navegado_ = true;
    // A failed state that still carries an earlier user counts as signed in.
    const bool signedIn = state.valueOrNull() && state.valueOrNull()->has_value();
    if (signedIn) {
        n->replace(new HomeScreen);
    } else {
        n->replace(new LoginScreen);
    }
}

void SplashScreen::ajustarMarca() {
    const qreal size = breakpoints::esEscritorio(this) ? 112 : 88;
    // brandSize_ starts at 0, so the first call builds the mark; later calls do so only on a
    // switch between 88 and 112.
    if (size == brandSize_) return;
    brandSize_ = size;
    delete brand_;
    brand_ = new GimnasioBrand(size);
    marca_->addWidget(brand_, 0, Qt::AlignHCenter);
}

void SplashScreen::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    ajustarMarca();
}

void SplashScreen::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    ajustarMarca();
}
