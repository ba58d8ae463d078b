// The theme's windows over a page: drop-down lists show their rows, dialogs show their edge.
#include "core/theme/app_theme.h"

#include "core/theme/palette.h"
#include "run_sync.h"
#include "screenshot.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace theme_windows_test {

// A page of the given look with one drop-down of `count` entries, placed so the drop-down
// sits `fromBottom` above the screen's bottom edge.
struct DropDownPage {
    // Held by value: it deletes the combo, which becomes its child when it is added to the layout.
    QWidget page;
    QComboBox *combo = new QComboBox;

    DropDownPage(const AppTheme &theme, int count, int fromBottom) {
        theme.apply(&page);
        auto *v = new QVBoxLayout(&page);
        v->setContentsMargins(16, 16, 16, 16);
        for (int i = 1; i <= count; ++i) combo->addItem(QStringLiteral("Opción %1").arg(i));
        // Pushes the combo to the bottom of the page, next to the edge that the position is
        // computed from.
        v->addStretch();
        v->addWidget(combo);
        page.resize(420, 200);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The distance is measured from the page's lower edge. On a screen whose last row is 799,
        // a distance of 300 puts this 200 pixel page at y = 299.
        page.move(screen.left() + 40, screen.bottom() - fromBottom - page.height());
        page.show();
        test::processEvents();
    }
    // Rows of the open list drawn whole inside it.
    int wholeRows() const {
        QAbstractItemView *view = combo->view();
        int rows = 0;
        for (int row = 0; row < combo->count(); ++row) {
            // In viewport coordinates: a row scrolled out or cut off has its top below zero or its
            // bottom past the viewport. QRect::bottom() is the last row inside, hence the strict
            // comparison.
            const QRect r = view->visualRect(combo->model()->index(row, 0));
            if (!r.isEmpty() && r.top() >= 0 && r.bottom() < view->viewport()->height()) ++rows;
        }
        return rows;
    }
};

} // namespace theme_windows_test

using theme_windows_test::DropDownPage;

TEST(ThemeWindows, DropDownsShowTheirWholeListOrAtLeastEightRowsInsideTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The last number is the least count of whole rows: the full list for two and six entries,
    // eight for twenty.
    const struct {
        const char *name;
        const AppTheme *theme;
        int count;
        int fromBottom;
        int rows;
    } cases[] = {
        {"two entries", &AppTheme::light(), 2, 300, 2},
        {"six entries near the bottom", &AppTheme::light(), 6, 0, 6},
        {"twenty entries", &AppTheme::light(), 20, 300, 8},
        {"twenty entries near the bottom, dark", &AppTheme::dark(), 20, 0, 8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DropDownPage p(*c.theme, c.count, c.fromBottom);
        p.combo->showPopup();
        test::processEvents();
        // The view sits inside a popup container, and that window is what has to fit on the
        // screen.
        QWidget *popup = p.combo->view()->window();
        ASSERT_TRUE(popup->isVisible());
        EXPECT_GE(p.wholeRows(), c.rows);
        EXPECT_GE(p.combo->view()->visualRect(p.combo->model()->index(0, 0)).height(), 36);
        EXPECT_TRUE(screen.contains(popup->frameGeometry())) << popup->frameGeometry().y() << "+"
                                                            << popup->frameGeometry().height();
        // Closed before the page is destroyed at the end of the round.
        p.combo->hidePopup();
    }
}

TEST(ThemeWindows, DialogsShowAnEdgeOverAWhiteCard) {
    for (const AppTheme *theme : {&AppTheme::light(), &AppTheme::dark()}) {
        SCOPED_TRACE(theme->isDark() ? "dark" : "light");
        QWidget page;
        theme->apply(&page);
        page.resize(400, 300);
        // Only the page is themed, so the dialog gets its look through its parent. Declared after
        // the page, it is destroyed first, before the page would delete it as a child.
        QDialog dialog(&page);
        auto *v = new QVBoxLayout(&dialog);
        v->addWidget(new QLabel(QStringLiteral("Contenido")));
        dialog.resize(240, 140);
        page.show();
        dialog.show();
        test::processEvents();
        const QImage shot = dialog.grab().toImage();
        // Six pixels above the bottom edge: past the border and clear of the label.
        const QColor inside = shot.pixelColor(shot.width() / 2, shot.height() - 6);
        // The middle of each side, away from the corners.
        for (const QPoint edge : {QPoint(0, shot.height() / 2), QPoint(shot.width() - 1, shot.height() / 2),
                                  QPoint(shot.width() / 2, 0), QPoint(shot.width() / 2, shot.height() - 1)}) {
            // Packs the point into one number for the failure message: (239, 70) becomes 239070.
            SCOPED_TRACE(edge.x() * 1000 + edge.y());
            const QColor c = shot.pixelColor(edge);
            // Set apart from the dialog's own fill and from a white card.
            EXPECT_GT(qAbs(c.lightness() - inside.lightness()), 40) << c.name().toStdString();
            // White has a lightness of 255, so an edge of 214 or less passes.
            EXPECT_GT(qAbs(c.lightness() - 255), 40) << c.name().toStdString();
        }
    }
}
