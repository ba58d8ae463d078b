/*
 * Builds the page frame and keeps it in step with the window width, the navigator, the signed-in
 * user and the on-screen keyboard. The constructor assembles the widgets, then renders and lays
 * out once. Later changes arrive as resize and show events, navigator signals, keyboard insets or
 * a new auth state. Geometry changes go through relayout(), which also refreshes the back button;
 * the auth state only touches the top bar.
 */
#include "core/navigation/app_scaffold.h"

#include "controllers/auth_controller.h"
#include "core/navigation/app_sidebar.h"
#include "core/navigation/boton_flotante.h"
#include "core/navigation/navigator.h"
#include "core/theme/fonts.h"
#include "core/theme/palette.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_button.h"
#include "screens/home/cierre_de_sesion.h"
#include "screens/home/home_screen.h"
#include "screens/home/home_top_bar.h"

#include <QDebug>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kMaxBodyWidth = 1400;

// Holds the body centred, at most kMaxBodyWidth wide, at full height.
class BodyFrame : public QWidget {
public:
    // Takes the body as a child without a layout, so resizeEvent alone places it.
    BodyFrame(QWidget *body, QWidget *parent) : QWidget(parent), body_(body) {
        body->setParent(this);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    QSize sizeHint() const override { return body_ ? body_->sizeHint() : QSize(); }
    QSize minimumSizeHint() const override {
        // Never asks for more width than resizeEvent hands out: a body with a minimum of 1600
        // reports 1400.
        return body_ ? QSize(qMin(body_->minimumSizeHint().width(), kMaxBodyWidth), body_->minimumSizeHint().height())
                     : QSize();
    }

protected:
    void resizeEvent(QResizeEvent *) override {
        if (!body_) return;
        const int w = qMin(width(), kMaxBodyWidth);
        // A frame 1600 wide puts the body at x = 100 with width 1400; one 1000 wide gives it x = 0
        // and the full 1000.
        body_->setGeometry((width() - w) / 2, 0, w, height());
    }

private:
    // Becomes null if the body is destroyed before the frame, hence the checks above.
    QPointer<QWidget> body_;
};

// The blue strip of the title row.
class TitleRow : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), palette::primary); }
};

} // namespace

AppScaffold::AppScaffold(const QString &title, QWidget *body, Options options, QWidget *parent)
    : QWidget(parent), options_(std::move(options)), body_(body) {
    setObjectName(QStringLiteral("appScaffold"));
    consumer_ = new state::Consumer(this, [this] { render(); });

    topBar_ = new HomeTopBar(std::nullopt, [this] { signOut(); }, this);

    titleRow_ = new TitleRow(this);
    titleRow_->setObjectName(QStringLiteral("titleRow"));
    auto *row = new QHBoxLayout(titleRow_);
    row->setContentsMargins(0, 4, 8, 4);
    row->setSpacing(0);
    back_ = new IconButton(QStringLiteral("arrow_back"), Qt::white, QStringLiteral("Volver"), 24, titleRow_);
    back_->setObjectName(QStringLiteral("volver"));
    connect(back_, &QAbstractButton::clicked, this, [this] {
        // A click counts only while this page is topmost, since pop() names no page and could
        // otherwise act on another one.
        if (!navigator_ || !navigator_->isTopmost(this)) return;
        if (navigator_->canPop())
            navigator_->pop();
        else if (options_.section)
            navigator_->replace(new HomeScreen()); // a section's first page on a narrow window
    });
    row->addWidget(back_);
    // Without a back button the title keeps off the edge.
    backGap_ = new QWidget(titleRow_);
    backGap_->setFixedSize(16, 48);
    row->addWidget(backGap_);
    title_ = new ElidedLabel(1, titleRow_);
    title_->setObjectName(QStringLiteral("titulo"));
    QFont titleFont(fonts::kFamily);
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    title_->setFont(titleFont);
    title_->setColor(Qt::white);
    title_->setText(title);
    row->addWidget(title_, 1);
    for (QWidget *action : options_.actions) row->addWidget(action, 0, Qt::AlignVCenter);

    frame_ = new BodyFrame(body, this);

    // Kept in column_ because relayout() changes its bottom margin later.
    auto *page = column_ = new QVBoxLayout;
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(titleRow_);
    page->addWidget(frame_, 1);

    auto *main = new QHBoxLayout;
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(0);
    main->addLayout(page, 1);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(topBar_);
    root->addLayout(main, 1);

    topBar_->raise(); // its shadow falls on what lies below it
    if (QWidget *fab = options_.floatingActionButton) {
        fab->setParent(this);
        // The strip left free under the body depends on the button, so showing or hiding it needs
        // a new layout.
        boton_flotante::alMostrarOOcultar(fab, [this] { relayout(); });
    }

    if (options_.hideTopBarWithKeyboard) {
        QInputMethod *im = QGuiApplication::inputMethod();
        // Reads both properties on either signal: a hidden keyboard counts as 0 even if its
        // rectangle still has a height.
        const auto follow = [this, im] {
            setKeyboardInset(im->isVisible() ? qRound(im->keyboardRectangle().height()) : 0);
        };
        connect(im, &QInputMethod::keyboardRectangleChanged, this, follow);
        connect(im, &QInputMethod::visibleChanged, this, follow);
    }

    // These come last because they use the top bar, the back button, the gap and the root layout
    // built above.
    consumer_->renderNow();
    relayout();
    updateBackButton();
}

void AppScaffold::setTitle(const QString &title) { title_->setText(title); }
QString AppScaffold::title() const { return title_->text(); }

// Uses isHidden() rather than isVisible(), so the answer also holds before the window itself is
// shown.
AppSidebar *AppScaffold::sidebar() const { return sidebar_ && !sidebar_->isHidden() ? sidebar_ : nullptr; }

bool AppScaffold::backButtonShown() const { return !back_->isHidden(); }

void AppScaffold::setKeyboardInset(int inset) {
    if (inset == keyboardInset_) return;
    keyboardInset_ = inset;
    relayout();
}

// Strictly greater: 900 is narrow, 901 is wide. Until the frame is placed in a window, window() is
// the frame itself.
bool AppScaffold::windowIsWide() const { return window()->width() > 900; }

void AppScaffold::render() {
    const auto auth = consumer_->watch(auth_controller::authControllerProvider);
    const auto *value = auth.valueOrNull();
    // Without an auth value the bar is given no user, the same as when nobody is signed in.
    topBar_->setUser(value ? *value : std::nullopt);
}

void AppScaffold::relayout() {
    const bool wide = windowIsWide();
    // Hidden only when the window is narrow, the option is set and the keyboard takes space: width
    // 800 with inset 300 hides it, width 1000 does not.
    topBar_->setVisible(wide || !options_.hideTopBarWithKeyboard || keyboardInset_ == 0);
    // Made the first time the window is wide, then kept and only hidden or shown, so resizing back
    // and forth does not rebuild it.
    if (wide && !sidebar_) {
        sidebar_ = new AppSidebar(options_.section, this);
        // Item 1 of the root layout is the row added after the top bar; the cast breaks if that
        // order changes.
        auto *main = static_cast<QBoxLayout *>(layout()->itemAt(1)->layout());
        main->insertWidget(0, sidebar_);
    }
    if (sidebar_) sidebar_->setVisible(wide);
    updateBackButton();
    if (QWidget *fab = options_.floatingActionButton) {
        column_->setContentsMargins(0, 0, 0, boton_flotante::espacioDebajo(fab));
        boton_flotante::ubicar(fab, this);
    }
}

void AppScaffold::updateBackButton() {
    // The navigator is looked up each time because the page can be reparented. The old one is
    // disconnected first, so its changes no longer reach this page.
    Navigator *navigator = Navigator::of(this);
    if (navigator != navigator_) {
        if (navigator_) disconnect(navigator_, nullptr, this, nullptr);
        navigator_ = navigator;
        if (navigator_) connect(navigator_, &Navigator::topChanged, this, [this] { updateBackButton(); });
    }
    // Without the sidebar, a section's first page with nothing below it goes back to the home
    // dashboard: otherwise a narrow window leaves no way out of it.
    const bool shown = navigator_ && (navigator_->canPop() || (options_.section && !windowIsWide()));
    back_->setVisible(shown);
    // The gap is the exact opposite of the button, so the title keeps a left inset in both cases.
    backGap_->setVisible(!shown);
}

void AppScaffold::signOut() { cierre_de_sesion::cerrarSesion(this, *consumer_); }

void AppScaffold::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    relayout();
}

void AppScaffold::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // The window and navigator may differ from those found at construction, so both are consulted
    // again.
    relayout();
    updateBackButton();
}
