#pragma once

#include <QtGlobal>

class QWidget;

namespace breakpoints {

// Window width from which the desktop layouts are used.
inline constexpr qreal kEscritorio = 900;

// True when the window is at least 900 wide (899.9 is not, 900 is).
inline bool esEscritorio(qreal windowWidth) { return windowWidth >= kEscritorio; }

// The same test for the window that holds `context`; false without a widget.
bool esEscritorio(const QWidget *context);

} // namespace breakpoints
