/*
 * Fits the window and its decorations into the available screen area and centres them.
 */
#include "window_geometry.h"

namespace host {

WindowGeometry initialWindowGeometry(const QRect &available, QSize preferred, QSize minimum,
                                     const QMargins &decorations) {
    if (available.isEmpty()) return {QRect(QPoint(0, 0), preferred), minimum};
    // At least 1x1, even when the decorations are larger than the area.
    const QSize room = available.marginsRemoved(decorations).size().expandedTo(QSize(1, 1));
    const QSize size = preferred.boundedTo(room);
    const QSize outer = size.grownBy(decorations);
    // With 1920x1080 at the origin and the default sizes, outer is 1280x840 and the frame starts
    // at (320, 120), so the content starts at (320, 160).
    const QRect frame(available.left() + (available.width() - outer.width()) / 2,
                      available.top() + (available.height() - outer.height()) / 2, outer.width(), outer.height());
    return {frame.marginsRemoved(decorations), minimum.boundedTo(room)};
}

} // namespace host
