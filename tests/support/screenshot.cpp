/*
 * Shows a widget if it is hidden, lets its queued work run so that the picture is up to date, then
 * grabs it into a PNG named by the caller.
 */
#include "screenshot.h"

#include "run_sync.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace test {

QString grabToPng(QWidget *widget, const QString &name) {
    const QString dir = QStringLiteral(VELMORA_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    if (!widget->isVisible()) widget->show();
    processEvents();
    const QString path = dir + u'/' + name + QStringLiteral(".png");
    widget->grab().save(path);
    return path;
}

} // namespace test
