/*
 * Builds the two-part frame around a page's content and switches between a wide and a narrow
 * arrangement. The constructor creates the widgets for both arrangements once, and relayout() only
 * shows or hides them, so the child keeps its state when the window changes size. Resize and show
 * events compare the current breakpoint answer with wide_ and call relayout() when they differ.
 * The optional back button lies outside the row layout, so it is placed by hand and raised over
 * the rest.
 */
#include "screens/login/auth_layout.h"

#include "core/breakpoints/breakpoints.h"
#include "core/navigation/navigator.h"
#include "core/theme/app_theme.h"
#include "core/theme/palette.h"
#include "core/widgets/columna_centrada.h"
#include "core/widgets/company_title.h"
#include "core/widgets/gimnasio_brand.h"
#include "core/widgets/material_icons.h"
#include "core/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kMaxColumn = 400;
constexpr int kPadding = 24;

// The brand panel: the product mark centred in the free height over a diagonal gradient of
// the theme's blues, the line of the product and the maker's title.
class PanelDeMarca : public QWidget {
public:
    // The equal stretches above and below the mark share the free height, which keeps it centred
    // in the space over the text line.
    PanelDeMarca() {
        auto *v = new QVBoxLayout(this);
        v->setContentsMargins(40, 40, 40, 32);
        v->setSpacing(0);
        v->addStretch(1);
        v->addWidget(new GimnasioBrand(112), 0, Qt::AlignHCenter);
        v->addStretch(1);
        auto *line = AuthLayout::texto(QStringLiteral("Socios, ingresos y ventas de tu gimnasio, en un solo lugar."));
        line->setAlignment(Qt::AlignCenter);
        v->addWidget(line);
        v->addSpacing(20);
        v->addWidget(new CompanyTitle(22, 12, true), 0, Qt::AlignHCenter);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        // The end point follows the current size, so the gradient always runs from corner to
        // corner. In a panel of 500 by 800 the middle colour falls at (275, 440).
        QLinearGradient g(QPointF(0, 0), QPointF(width(), height()));
        g.setColorAt(0, palette::primary);
        g.setColorAt(0.55, palette::ink);
        g.setColorAt(1, palette::darkBackground);
        p.fillRect(rect(), g);
    }
};

} // namespace

// The child passes into the form column's layout and so becomes owned by this widget tree; the
// caller must not delete it separately. All the widgets relayout() uses have to exist before the
// call at the end.
AuthLayout::AuthLayout(QWidget *child, bool back, bool brand, QWidget *parent)
    : QWidget(parent), child_(child), brand_(brand) {
    AppTheme::dark().apply(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    panel_ = new PanelDeMarca;
    // The stretch factors 5 and 4 divide the width when minimum sizes allow: 900 gives 500 to the
    // panel and 400 to the form. With the panel hidden, the form takes the whole row.
    row->addWidget(panel_, 5);

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("formulario"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The column follows the width of the viewport. This matters because the horizontal bar is
    // off, so content wider than the viewport could not be reached with a bar.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px; }"
        "QScrollBar::handle:vertical { background: rgba(201, 207, 238, 70); border-radius: 3px; min-height: 40px; }"
        "QScrollBar::handle:vertical:hover { background: rgba(201, 207, 238, 120); }"
        "QScrollBar::add-line, QScrollBar::sub-line { height: 0px; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }"));
    auto *columna = new ColumnaCentrada(kMaxColumn, kPadding);
    columna->column()->setSpacing(16);
    narrowBrand_ = new GimnasioBrand(64);
    narrowTitle_ = new CompanyTitle(18, 10, true);
    columna->column()->addWidget(narrowBrand_, 0, Qt::AlignHCenter);
    columna->column()->addWidget(child_);
    columna->column()->addWidget(narrowTitle_, 0, Qt::AlignHCenter);
    scroll->setWidget(columna);
    row->addWidget(scroll, 4);

    if (back) {
        // It has this widget as parent but is in no layout, so it takes no room from the form and
        // can float over either arrangement.
        back_ = new QToolButton(this);
        back_->setObjectName(QStringLiteral("atras"));
        back_->setAutoRaise(true);
        back_->setToolTip(QStringLiteral("Back"));
        back_->setIcon(material_icons::icon(QStringLiteral("arrow_back"), Qt::white));
        back_->setIconSize(QSize(24, 24));
        // A 48 square with the 24px radius in the style below makes the hover and pressed
        // backgrounds circles.
        back_->setFixedSize(48, 48);
        back_->setCursor(Qt::PointingHandCursor);
        back_->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; border-radius: 24px; }"
                                            "QToolButton:hover { background: rgba(255, 255, 255, 20); }"
                                            "QToolButton:pressed { background: rgba(255, 255, 255, 31); }"));
        // The navigator is looked up at the click, because the page is usually not yet inside one
        // while it is being constructed.
        connect(back_, &QToolButton::clicked, this, [this] {
            if (Navigator *n = Navigator::of(this)) n->pop();
        });
    }
    relayout();
}

// The label is returned without a parent; the layout it is added to takes ownership.
QLabel *AuthLayout::titulo(const QString &text) {
    auto *l = new PlainLabel(text);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: white; font-size: 26px; font-weight: bold;"));
    return l;
}

QLabel *AuthLayout::texto(const QString &text) {
    auto *l = new PlainLabel(text);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: %1; font-size: 15px;").arg(palette::lavender.name()));
    return l;
}

// The mark above the child needs both a narrow page and brand_, while the narrow title depends on
// the width alone. wide_ is stored first because the visibility lines and the later event checks
// read it.
void AuthLayout::relayout() {
    wide_ = breakpoints::esEscritorio(this);
    panel_->setVisible(wide_);
    narrowBrand_->setVisible(!wide_ && brand_);
    narrowTitle_->setVisible(!wide_);
    if (back_) {
        back_->move(4, 4);
        back_->raise();
    }
}

void AuthLayout::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Only crossing the breakpoint changes what is visible; a resize that stays on one side leaves
    // the arrangement as it is.
    if (breakpoints::esEscritorio(this) != wide_) relayout();
    if (back_) back_->raise();
}

// The constructor's answer may have been taken before the widget had its final place and size, so
// it is checked again on showing.
void AuthLayout::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (breakpoints::esEscritorio(this) != wide_) relayout();
}
