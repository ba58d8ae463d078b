#pragma once

// Checks that outside text is shown as typed. Feed a screen names holding `test::markup` and
//   EXPECT_TRUE(test::waitUntil([&] { return test::showsText(page, test::markup); }));
//   EXPECT_EQ(test::richTextRendered(page), QStringList());

#include <QString>
#include <QStringList>

class QWidget;

namespace test {

// Markup that a plain text shows as typed and rich text would turn bold.
inline const QString markup = QStringLiteral("<b>x</b>");

// Whether a visible widget under `root` (itself included) shows a text containing `text`:
// a label, a painted label or a button.
bool showsText(const QWidget *root, const QString &text);

// The widgets under `root` (itself included, shown or not) that render rich text: labels whose
// format is rich, or automatic with a text that looks like markup, and tooltips carrying a tag
// unescaped. One line each: the class, the object name and the text.
QStringList richTextRendered(const QWidget *root);

} // namespace test
