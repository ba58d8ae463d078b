// The centred column inside a scroll area, as the sign-in pages use it.
#include "core/widgets/columna_centrada.h"

#include "run_sync.h"

#include <QScrollArea>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(ColumnaCentrada, AChildWiderThanTheLimitStaysInsideTheViewport) {
    // 399 and 401 sit on either side of the limit of 400, where a mistake by one would show.
    for (int childWidth : {200, 399, 401, 560}) {
        SCOPED_TRACE(childWidth);
        QScrollArea scroll;
        scroll.setWidgetResizable(true);
        // With no horizontal bar, whatever overflowed the viewport could not be reached.
        scroll.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *columna = new ColumnaCentrada(400, 24);
        auto *child = new QWidget;
        child->setMinimumSize(childWidth, 40);
        columna->column()->addWidget(child);
        scroll.setWidget(columna);
        scroll.resize(700, 500);
        scroll.show();
        test::processEvents();
        EXPECT_LE(columna->width(), scroll.viewport()->width());
        const QRect r(child->mapTo(scroll.viewport(), QPoint(0, 0)), child->size());
        EXPECT_TRUE(scroll.viewport()->rect().contains(r)) << r.x() << "," << r.width();
        EXPECT_NEAR(r.center().x(), scroll.viewport()->rect().center().x(), 1);
        // The child gets the larger of the limit and its own minimum: 200 and 399 are stretched to
        // 400, while 401 and 560 keep their width.
        EXPECT_NEAR(child->width(), qMax(400, childWidth), 1);
    }
}
