/*
 * Shows the list of sections the signed-in user may see, marks the current one and replaces the
 * page when another is pressed. render() runs on auth changes and rebuilds the list only if the
 * set of visible sections differs. Each page can have its own sidebar, so the scroll position is
 * stored on the window and put back after a rebuild. Two flags guard this: applying_ marks moves
 * made by the code, and restoring_ stays on until the bar moves in some other way.
 */
#include "core/navigation/app_sidebar.h"

#include "controllers/auth_controller.h"
#include "core/navigation/navigator.h"
#include "core/theme/fonts.h"
#include "core/theme/palette.h"
#include "core/widgets/material_icons.h"
#include "screens/home/home_screen.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QFrame>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// A tile is 44 high inside 2 pixels of margin above and below, so each entry takes 48.
constexpr int kMarginH = 12, kMarginV = 2, kHeight = 44;
constexpr int kPadLeft = 12, kBarWidth = 3, kBarHeight = 20, kGapAfterBar = 10, kIconSize = 21, kGapAfterIcon = 14;

// One entry: a marker bar, the icon and the label. Selected, it is tinted and bold; without an
// action it does nothing when pressed.
class SidebarTile : public QAbstractButton {
public:
    SidebarTile(const QString &icon, const QString &label, const QColor &color, bool selected,
                std::function<void()> action, QWidget *parent)
        : QAbstractButton(parent), glyph_(material_icons::glyph(icon)), color_(color), selected_(selected),
          action_(std::move(action)) {
        setText(label);
        setAccessibleName(label);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Tiles without an action are skipped by Tab.
        setFocusPolicy(action_ ? Qt::TabFocus : Qt::NoFocus);
        setProperty("selected", selected);
        // Leaves the click unconnected, since calling an empty std::function would throw.
        if (!action_) return;
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, [this] {
            auto action = action_; // the action may release the page holding this tile
            action();
        });
    }

    QSize sizeHint() const override { return QSize(200, kHeight + 2 * kMarginV); }
    QSize minimumSizeHint() const override { return QSize(2 * kMarginH + 60, kHeight + 2 * kMarginV); }

protected:
    void enterEvent(QEnterEvent *event) override {
        hovered_ = true;
        update();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent *event) override {
        hovered_ = false;
        update();
        QAbstractButton::leaveEvent(event);
    }
    void focusInEvent(QFocusEvent *event) override {
        // Only focus that arrives by Tab or Shift+Tab tints the tile; focus regained when the
        // window is activated does not.
        keyboardFocus_ = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
        update();
        QAbstractButton::focusInEvent(event);
    }
    void focusOutEvent(QFocusEvent *event) override {
        keyboardFocus_ = false;
        update();
        QAbstractButton::focusOutEvent(event);
    }
    void paintEvent(QPaintEvent *) override;

private:
    QString glyph_;
    QColor color_;
    bool selected_;
    std::function<void()> action_;
    bool hovered_ = false;
    bool keyboardFocus_ = false;
};

void SidebarTile::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF tile = QRectF(rect()).adjusted(kMarginH, kMarginV, -kMarginH, -kMarginV);
    p.setPen(Qt::NoPen);
    if (selected_) {
        p.setBrush(palette::withOpacity(palette::primary, 0.09));
        p.drawRoundedRect(tile, 10, 10);
    } else if (action_ && (hovered_ || keyboardFocus_ || isDown())) {
        p.setBrush(palette::withOpacity(palette::ink, isDown() ? 0.08 : 0.04));
        p.drawRoundedRect(tile, 10, 10);
    }

    // From the widget's left edge the bar starts at 12 + 12 = 24, the icon at 24 + 3 + 10 = 37 and
    // the label at 37 + 21 + 14 = 72.
    qreal x = tile.left() + kPadLeft;
    if (selected_) {
        p.setBrush(color_);
        p.drawRoundedRect(QRectF(x, tile.center().y() - kBarHeight / 2.0, kBarWidth, kBarHeight), 2, 2);
    }
    // Advances even when no bar was drawn, so icons line up in selected and plain tiles.
    x += kBarWidth + kGapAfterBar;

    p.setFont(material_icons::font(kIconSize));
    p.setPen(selected_ ? color_ : palette::muted);
    p.drawText(QRectF(x, tile.top(), kIconSize, tile.height()), Qt::AlignCenter, glyph_);
    x += kIconSize + kGapAfterIcon;

    QFont font(fonts::kFamily);
    font.setPixelSize(14);
    font.setWeight(selected_ ? QFont::Bold : QFont::Medium);
    p.setFont(font);
    p.setPen(palette::ink);
    // Leaves 8 pixels free at the right; a longer label is cut with an ellipsis.
    const QRectF labelBox(x, tile.top(), tile.right() - x - 8, tile.height());
    p.drawText(labelBox, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(font).elidedText(text(), Qt::ElideRight, int(labelBox.width())));
}

QFrame *divider(QWidget *parent) {
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background-color: %1; border: none;").arg(palette::hairline.name()));
    return line;
}

// Where the user left the sidebar, kept on the window (one sidebar shows at a time).
constexpr const char *kScrollProperty = "velmoraSidebarScroll";

// Replaces the page holding `from` with a new page made by `make`.
void replacePage(QWidget *from, const std::function<QWidget *()> &make) {
    // The page is made only once a navigator is found, so none is created without a taker.
    if (Navigator *navigator = Navigator::of(from)) navigator->replace(make());
}

} // namespace

AppSidebar::AppSidebar(std::optional<AppSection> current, QWidget *parent) : QWidget(parent), current_(current) {
    setObjectName(QStringLiteral("appSidebar"));
    setFixedWidth(kWidth);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 1, 0); // the right border
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll_);
    QScrollBar *bar = scroll_->verticalScrollBar();
    // After a rebuild the bar's range settles only when the list is laid out, and a value set
    // earlier is clamped to the old range. Restoring again on each range change reaches the stored
    // position.
    connect(bar, &QScrollBar::rangeChanged, this, [this] {
        if (restoring_) restoreScroll();
    });
    // A move not made by this class counts as the user's: it ends the restoring phase and becomes
    // the stored position.
    connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
        if (applying_) return;
        restoring_ = false;
        window()->setProperty(kScrollProperty, value);
    });
    // Created after the scroll area because the first render fills it.
    consumer_ = new state::Consumer(this, [this] { render(); });
    consumer_->renderNow();
}

AppSidebar::~AppSidebar() {
    // Taking the list down moves the bar: that is not the user's position.
    scroll_->verticalScrollBar()->disconnect(this);
}

// A window with no stored position reads as 0, the top of the list.
void AppSidebar::restoreScroll() {
    applying_ = true;
    scroll_->verticalScrollBar()->setValue(window()->property(kScrollProperty).toInt());
    // Runs after the stored value is set and so wins over it: the current entry is brought into
    // view with 4 pixels to spare.
    if (selected_) scroll_->ensureWidgetVisible(selected_, 0, 2 * kMarginV);
    applying_ = false;
}

void AppSidebar::render() {
    const auto auth = consumer_->watch(auth_controller::authControllerProvider);
    const auto *value = auth.valueOrNull();
    const std::optional<UserModel> user = value ? *value : std::nullopt;
    const auto sections = app_section::buildAppSections(user);
    std::vector<bool> visible;
    for (const auto &s : sections) visible.push_back(s.visible);
    // An auth change that leaves every flag as it was keeps the existing tiles and the scroll
    // position. Comparing by position works because the sections come in a fixed order.
    if (shown_ == visible) return;
    shown_ = visible;

    restoring_ = true;
    // Removing the old list can move the bar, and that move must not be stored as the user's.
    applying_ = true;
    // takeWidget() hands the list over to this code. Deletion waits for the event loop, so a tile
    // whose handler is still running survives until it returns.
    if (QWidget *old = scroll_->takeWidget()) old->deleteLater();
    applying_ = false;
    list_ = new QWidget;
    list_->setObjectName(QStringLiteral("sidebarList"));
    auto *column = new QVBoxLayout(list_);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(0);

    const bool home = !current_;
    // No current section means this is the home page; its tile then gets no action and cannot
    // reopen the same page.
    auto *inicio = new SidebarTile(QStringLiteral("home_outlined"), QStringLiteral("Inicio"), palette::primary, home,
                                   home ? std::function<void()>() : [this] {
                                       replacePage(this, [] { return new HomeScreen(); });
                                   },
                                   list_);
    column->addWidget(inicio);
    // Must be reset on each rebuild, since the previous pointer belongs to the list being deleted.
    // It stays null when the current section is not visible to the user, and restoreScroll() then
    // uses the stored position alone.
    selected_ = home ? inicio : nullptr;
    column->addSpacing(8);
    auto *rule = new QHBoxLayout;
    rule->setContentsMargins(16, 0, 16, 0);
    rule->addWidget(divider(list_));
    column->addLayout(rule);
    column->addSpacing(8);

    for (const AppSectionRecord &s : sections) {
        if (!s.visible) continue;
        // An empty current_ equals no section, so nothing here is marked on the home page.
        const bool selected = current_ == s.section;
        std::function<void()> open;
        // Copies the builder, because `sections` is gone by the time the tile is pressed.
        if (!selected) open = [this, builder = s.builder] { replacePage(this, builder); };
        auto *entry = new SidebarTile(s.icon, s.label, s.color, selected, open, list_);
        column->addWidget(entry);
        if (selected) selected_ = entry;
    }
    column->addStretch();
    applying_ = true;
    // The scroll area takes ownership of the list, which is handed over already filled.
    scroll_->setWidget(list_);
    applying_ = false;
    // A first attempt; range changes repeat it while restoring_ is on.
    restoreScroll();
}

void AppSidebar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // Draws the border in the one-pixel column that the layout's right margin keeps free of the
    // scroll area.
    p.fillRect(QRect(width() - 1, 0, 1, height()), palette::hairline);
}
