#pragma once

class QWidget;
namespace state {
class Consumer;
}

namespace session_guard {

// When the sign-in state becomes signed out (settled, no user) while `page` is in a
// navigator, every page gives way to a new sign-in page.
void returnToLoginOnSignOut(QWidget *page, state::Consumer *consumer);

} // namespace session_guard
