/*
 * Builds a page from the real scaffold around one centred line of text and connects it to the
 * sign-out handling, so navigation can be tested without any section's real content.
 */
#include "section_test_page.h"

#include "core/navigation/app_scaffold.h"
#include "core/state/state.h"
#include "core/widgets/plain_label.h"
#include "screens/login/session_guard.h"

#include <QLabel>
#include <QVBoxLayout>

SectionTestPage::SectionTestPage(AppSection section, QWidget *parent)
    : QWidget(parent), section_(section) {
    auto *message = new PlainLabel(QStringLiteral("Página de prueba."));
    message->setAlignment(Qt::AlignCenter);
    message->setProperty("role", QStringLiteral("muted"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the page the scaffold's parent, so both are deleted together.
    layout->addWidget(new AppScaffold(app_section::label(section), message, {.section = section}));
    session_guard::returnToLoginOnSignOut(this, new state::Consumer(this, {}));
}
