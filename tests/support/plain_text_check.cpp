/*
 * Walks a widget and its descendants and inspects the text they carry. One check looks for a text
 * in the visible widgets; the other collects the labels and tooltips where markup would take
 * effect, hidden widgets included.
 */
#include "plain_text_check.h"

#include "core/widgets/elided_label.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>
#include <QTextDocument>

namespace {

QList<const QWidget *> widgetsUnder(const QWidget *root) {
    // findChildren() leaves out the root itself, so it goes in first.
    QList<const QWidget *> all{root};
    for (const QWidget *w : root->findChildren<QWidget *>()) all << w;
    return all;
}

QString describeWidget(const QWidget *w, const QString &what, const QString &text) {
    return QStringLiteral("%1 \"%2\" %3: %4").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), what, text);
}

} // namespace

namespace test {

bool showsText(const QWidget *root, const QString &text) {
    for (const QWidget *w : widgetsUnder(root)) {
        // isVisible() is also false when an ancestor is hidden, so the page must have been shown.
        if (!w->isVisible()) continue;
        QString shown;
        if (auto *label = qobject_cast<const QLabel *>(w)) shown = label->text();
        else if (auto *elided = qobject_cast<const ElidedLabel *>(w)) shown = elided->text();
        else if (auto *button = qobject_cast<const QAbstractButton *>(w)) shown = button->text();
        if (shown.contains(text)) return true;
    }
    return false;
}

QStringList richTextRendered(const QWidget *root) {
    static const QRegularExpression tag(QStringLiteral("<[a-zA-Z/][^>]*>"));
    QStringList found;
    for (const QWidget *w : widgetsUnder(root)) {
        if (auto *label = qobject_cast<const QLabel *>(w)) {
            const bool rich = label->textFormat() == Qt::RichText ||
                              (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
            if (rich) found << describeWidget(w, QStringLiteral("label"), label->text());
        }
        // A tooltip guesses its format: a tag left as it is would be obeyed.
        const QString tip = w->toolTip();
        if (Qt::mightBeRichText(tip) && tip.contains(tag)) {
            // Rendering tells obeyed tags from escaped ones: a bold tag around x leaves only x and
            // is reported, while the same tag written with entities inside a paragraph keeps its
            // angle bracket in the plain text and is not.
            QTextDocument document;
            document.setHtml(tip);
            if (!document.toPlainText().contains(u'<')) found << describeWidget(w, QStringLiteral("tooltip"), tip);
        }
    }
    return found;
}

} // namespace test
