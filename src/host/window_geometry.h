#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace host {

// Where the main window opens: its content rectangle and its minimum size.
struct WindowGeometry {
    QRect content;
    QSize minimum;
};

// The size the window asks for, the smallest size its pages are laid out for, and the room
// left for the title bar and borders the window system adds around the content.
inline constexpr QSize kPreferredWindowSize(1280, 800);
inline constexpr QSize kMinimumWindowSize(800, 560);
inline constexpr QMargins kDecorationAllowance(0, 40, 0, 0);

// The preferred size, reduced so that the window with its decorations fits in `available`
// (the screen's area without panels), centred there; the minimum size never exceeds what fits.
// An empty `available` (no screen) gives the preferred size at the origin.
WindowGeometry initialWindowGeometry(const QRect &available, QSize preferred = kPreferredWindowSize,
                                     QSize minimum = kMinimumWindowSize,
                                     const QMargins &decorations = kDecorationAllowance);

} // namespace host
