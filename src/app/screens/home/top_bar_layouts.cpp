/*
 * Two arrangements of the top bar are assembled here from the same helpers and one Data value.
 * Everything is read from Data while the widgets are being constructed and there are no setters,
 * so different data needs a new layout object. The desktop row gives its free width to the
 * business in the middle, while the mobile version gives it to the business in the first line and
 * to the user's name in the second. The sync indicator and the bell come from top_bar_slots, and
 * adding them to a layout makes them children of the bar.
 */
#include "screens/home/top_bar_layouts.h"

#include "core/theme/fonts.h"
#include "core/theme/palette.h"
#include "core/widgets/company_title.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_button.h"
#include "screens/home/live_clock.h"
#include "screens/home/top_bar_slots.h"
#include "screens/home/user_avatar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace top_bar {
namespace {

// The least room between the business and the maker's mark or the clock.
constexpr int kBusinessGap = 24;

QFont textFont(int pixelSize, bool bold) {
    QFont f(fonts::kFamily);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

ElidedLabel *text(const QString &value, const QColor &color, int pixelSize, bool bold, QWidget *parent) {
    auto *label = new ElidedLabel(1, parent);
    label->setText(value);
    label->setColor(color);
    label->setFont(textFont(pixelSize, bold));
    return label;
}

// The user's name with the role line under it when there is one.
QWidget *nameAndRole(const Data &data, bool stretch, QWidget *parent) {
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("usuario"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // This stretch and its twin at the end centre the text vertically, whether there is one line
    // or two.
    column->addStretch();
    auto *name = text(data.name, Qt::white, 14, true, box);
    name->setObjectName(QStringLiteral("nombre"));
    column->addWidget(name);
    // An empty role adds no label at all, so the name stands centred by itself instead of above a
    // blank line.
    if (!data.roleLine.isEmpty()) {
        auto *role = text(data.roleLine, palette::lavender, 12, false, box);
        role->setObjectName(QStringLiteral("roles"));
        column->addWidget(role);
    }
    column->addStretch();
    box->setSizePolicy(stretch ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (!stretch) {
        // Without stretch the labels are held at their size hints, so the row cannot squeeze them.
        // The search finds only children that already exist, so it must run after both labels are
        // made.
        for (auto *l : box->findChildren<ElidedLabel *>()) l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    return box;
}

QWidget *signOutButton(const Data &data, QWidget *parent) {
    auto *button = new IconButton(QStringLiteral("logout"), Qt::white, QStringLiteral("Cerrar sesión"), 24, parent);
    button->setObjectName(QStringLiteral("cerrarSesion"));
    // The callback is copied because `data` is only a reference, which may no longer be valid when
    // the button is clicked.
    const auto action = data.onSignOut;
    QObject::connect(button, &QAbstractButton::clicked, button, [action] {
        // Calling an empty std::function throws, so a bar built without a sign-out action simply
        // does nothing.
        if (action) action();
    });
    return button;
}

QFrame *verticalRule(QWidget *parent) {
    auto *rule = new QFrame(parent);
    rule->setFixedSize(1, 32);
    // HexArgb is needed to keep the 0.3 opacity; the default name() leaves the alpha out and the
    // rule would come out solid.
    rule->setStyleSheet(QStringLiteral("background-color: %1; border: none;")
                            .arg(palette::withOpacity(palette::lavender, 0.3).name(QColor::HexArgb)));
    return rule;
}

} // namespace

// A width of 92 passes 28 and 14 to the title (27.6 and 13.8 rounded), while 18 falls under the
// limit and passes the full width with no name. The title gets no parent, so the unique_ptr is its
// sole owner. The size is fixed in the body because sizeHint() needs both members ready.
CompanyBrand::CompanyBrand(int width, QWidget *parent)
    : QWidget(parent), width_(width),
      title_(width >= 40 ? std::make_unique<CompanyTitle>(qRound(0.3 * width), qRound(0.15 * width), true)
                         : std::make_unique<CompanyTitle>(width, 0, false)) {
    setFixedSize(sizeHint());
}

// Defined here and not in the header, where CompanyTitle is only declared: the unique_ptr needs
// the complete type to delete it.
CompanyBrand::~CompanyBrand() = default;

bool CompanyBrand::showsName() const { return title_->showsName(); }

QSize CompanyBrand::sizeHint() const {
    const QSize natural = title_->sizeHint();
    // The scale only ever shrinks. A title of natural size 115 by 28 in a width of 92 gives 0.8
    // and a height of 22.4, rounded up to 23 so that no row is cut off; a narrower title keeps its
    // height.
    const qreal scale = qMin(1.0, qreal(width_) / natural.width());
    return QSize(width_, qCeil(natural.height() * scale));
}

void CompanyBrand::paintEvent(QPaintEvent *) {
    const qreal dpr = devicePixelRatioF();
    // The title is first drawn into a transparent pixmap so that the opacity applies once to the
    // finished picture. The pixmap is sized in device pixels to stay sharp on scaled screens.
    QPixmap pixmap(size() * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    // The title sits in no layout, so nothing else gives it this widget's size before it is
    // rendered.
    title_->resize(size());
    // DrawChildren alone leaves out the window background, which would otherwise fill the
    // transparent pixmap.
    title_->render(&pixmap, QPoint(), QRegion(), QWidget::DrawChildren);
    QPainter p(this);
    p.setOpacity(0.75);
    p.drawPixmap(0, 0, pixmap);
}

NombreComercio::NombreComercio(const QString &name, const std::optional<QString> &logoUrl, QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("nombreComercio"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new UserAvatar(name, logoUrl, 16, this));
    // The stretch gives the name all the width the avatar leaves, and it is the part that shortens
    // when room is scarce.
    row->addWidget(text(name, Qt::white, 16, true, this), 1);
}

DesktopLayout::DesktopLayout(const Data &data, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("desktopLayout"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new CompanyBrand(92, this));

    // The business, centred in the free width; a long name is cut short of its neighbours.
    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(kBusinessGap, 0, kBusinessGap, 0);
    // Equal stretches on both sides centre the business; when there is none, they still hold the
    // space that keeps the clock and what follows at the right.
    middle->addStretch();
    if (data.hasBusinessName()) {
        auto *business = new NombreComercio(*data.businessName, data.logoUrl, this);
        // Maximum makes the size hint the upper limit: the block can shrink, which shortens the
        // name, but it does not grow into the stretches that centre it.
        business->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        middle->addWidget(business, 0);
    }
    middle->addStretch();
    // The only item of the row with a stretch factor, so it takes the free width.
    row->addLayout(middle, 1);

    row->addWidget(new LiveClock(palette::lavender, 13, this));
    row->addSpacing(12);
    row->addWidget(top_bar_slots::syncStatusIndicator(), 0, Qt::AlignVCenter);
    row->addSpacing(8);
    row->addWidget(top_bar_slots::notificacionesBoton(), 0, Qt::AlignVCenter);
    row->addSpacing(16);
    row->addWidget(verticalRule(this), 0, Qt::AlignVCenter);
    row->addSpacing(24);
    row->addWidget(new UserAvatar(data.name, data.photoUrl, 20, this), 0, Qt::AlignVCenter);
    row->addSpacing(12);
    // `false` keeps the user's name at its own width here, leaving the business name as the one
    // that gives way.
    row->addWidget(nameAndRole(data, false, this));
    row->addSpacing(16);
    row->addWidget(signOutButton(data, this), 0, Qt::AlignVCenter);
}

MobileLayout::MobileLayout(const Data &data, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mobileLayout"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *first = new QHBoxLayout;
    first->setSpacing(0);
    first->addWidget(new CompanyBrand(18, this), 0, Qt::AlignVCenter);
    if (data.hasBusinessName()) {
        first->addSpacing(12);
        first->addWidget(new NombreComercio(*data.businessName, data.logoUrl, this), 1);
    } else {
        // Stands in for the business so that the brand stays at the left edge.
        first->addStretch();
    }
    column->addLayout(first);
    column->addSpacing(10);

    auto *second = new QHBoxLayout;
    second->setSpacing(0);
    second->addWidget(new UserAvatar(data.name, data.photoUrl, 18, this), 0, Qt::AlignVCenter);
    second->addSpacing(10);
    // `true` lets the name fill the line, which pushes the bell and the sign-out button to the
    // right edge.
    second->addWidget(nameAndRole(data, true, this), 1);
    second->addWidget(top_bar_slots::notificacionesBoton(), 0, Qt::AlignVCenter);
    second->addWidget(signOutButton(data, this), 0, Qt::AlignVCenter);
    column->addLayout(second);
    column->addSpacing(4);

    auto *third = new QHBoxLayout;
    third->setSpacing(0);
    // The leading stretch moves the indicator and the clock to the right.
    third->addStretch();
    third->addWidget(top_bar_slots::syncStatusIndicator(), 0, Qt::AlignVCenter);
    third->addSpacing(8);
    third->addWidget(new LiveClock(palette::lavender, 12, this));
    column->addLayout(third);
}

} // namespace top_bar
