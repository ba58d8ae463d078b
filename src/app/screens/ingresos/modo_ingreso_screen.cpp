#include "screens/ingresos/modo_ingreso_screen.h"

#include "core/async/tasks.h"
#include "core/navigation/navigator.h"
#include "core/theme/app_theme.h"
#include "core/theme/palette.h"
#include "core/widgets/gimnasio_brand.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/snack_bar.h"
#include "screens/splash/splash_screen.h"
#include "services/secure_storage_service.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Deletes the kiosk token; then, while the page is shown, starts again from the splash.
async::Task<void> salir(QPointer<ModoIngresoScreen> page) {
    co_await SecureStorageService().deleteTabletToken();
    if (!page || !navigation::isCurrent(page)) co_return;
    if (Navigator *n = Navigator::of(page)) n->replaceAll(new SplashScreen);
}

} // namespace

ModoIngresoScreen::ModoIngresoScreen(QString token, QWidget *parent) : QWidget(parent), token_(std::move(token)) {
    AppTheme::dark().apply(this);
    auto *v = new QVBoxLayout(this);
    v->addStretch(1);
    v->addWidget(new GimnasioBrand(72), 0, Qt::AlignHCenter);
    v->addStretch(1);

    auto *exit = new QToolButton(this);
    exit->setObjectName(QStringLiteral("salir"));
    exit->setAutoRaise(true);
    exit->setToolTip(QStringLiteral("Salir del modo ingreso"));
    exit->setIcon(material_icons::icon(QStringLiteral("lock_outline"), palette::withOpacity(palette::lavender, 0.35)));
    exit->setIconSize(QSize(24, 24));
    exit->setFixedSize(40, 40);
    connect(exit, &QToolButton::clicked, this, [this] { salirDelModo(); });
    exit_ = exit;
}

void ModoIngresoScreen::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    exit_->move(width() - exit_->width() - 4, 4);
    exit_->raise();
}

void ModoIngresoScreen::salirDelModo() {
    const QPointer<ModoIngresoScreen> self(this);
    async::detach(salir(self), [self](std::exception_ptr e) {
        if (self) snack_bar::show(self, async::describe(e));
    });
}
