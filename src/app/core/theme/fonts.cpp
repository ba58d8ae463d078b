#include "core/theme/fonts.h"

#include "core/theme/nombre_de_fuente.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QFont>
#include <QFontDatabase>

namespace fonts {

void loadApplicationFonts() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    for (const char *path : {":/assets/fonts/PT_Sans-Web-Regular.ttf", ":/assets/fonts/PT_Sans-Web-Bold.ttf"}) {
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(path)) < 0)
            qWarning() << "Could not load font" << path;
    }
    // The icons under a name of their own: the system's copies of the same family (one a WOFF2
    // that must be decompressed first) would otherwise be chosen over this one.
    QFile icons(QStringLiteral(":/assets/fonts/MaterialIcons-Regular.ttf"));
    const int id = icons.open(QIODevice::ReadOnly)
                       ? QFontDatabase::addApplicationFontFromData(
                             nombre_de_fuente::renombrar(icons.readAll(), kIconSourceFamily, kIconFamily))
                       : -1;
    if (id < 0)
        qWarning() << "Could not load font" << icons.fileName();
    else if (!QFontDatabase::applicationFontFamilies(id).contains(kIconFamily))
        qWarning() << "The icon font did not take the family" << kIconFamily;
    QFont font(kFamily);
    font.setPointSizeF(10.5);
    QApplication::setFont(font);
}

} // namespace fonts
