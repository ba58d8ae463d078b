/*
 * Lays out two rules with a muted "o" between them in one row.
 */
#include "screens/login/login_divider.h"
#include "core/widgets/plain_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace {
QFrame *regla() {
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    return line;
}
} // namespace

LoginDivider::LoginDivider(QWidget *parent) : QWidget(parent) {
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    // Both rules have stretch 1 and the text has none, so they share the remaining width equally.
    row->addWidget(regla(), 1);
    auto *o = new PlainLabel(QStringLiteral("o"));
    o->setProperty("role", "muted");
    row->addWidget(o);
    row->addWidget(regla(), 1);
}
