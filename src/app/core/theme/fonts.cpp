#include "core/theme/fonts.h"

#include <QApplication>
#include <QDebug>
#include <QFont>
#include <QFontDatabase>

namespace fonts {

void loadApplicationFonts() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    for (const char *path : {":/assets/fonts/PT_Sans-Web-Regular.ttf", ":/assets/fonts/PT_Sans-Web-Bold.ttf",
                             ":/assets/fonts/MaterialIcons-Regular.ttf"}) {
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(path)) < 0)
            qWarning() << "Could not load font" << path;
    }
    QFont font(kFamily);
    font.setPointSizeF(10.5);
    QApplication::setFont(font);
}

} // namespace fonts
