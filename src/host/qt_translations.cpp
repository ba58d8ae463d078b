/*
 * Loads Qt's own Spanish texts and installs them in the application, reporting whether that
 * worked.
 */
#include "qt_translations.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace host {

bool installQtTranslations(QCoreApplication &app) {
    // Installing does not transfer ownership: the application, as parent, keeps the translator
    // alive while its texts are in use.
    auto *translator = new QTranslator(&app);
    const QLocale spanish(QLocale::Spanish, QLocale::Argentina);
    if (!translator->load(spanish, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        qWarning() << "Qt's Spanish translation is not installed (qt6-translations-l10n)";
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace host
