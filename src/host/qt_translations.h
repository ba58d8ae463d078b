#pragma once

// Qt's own texts (the file, save and print dialogs, standard buttons) in Spanish. Only the
// texts: numbers, money and dates keep the application's own formats.

class QCoreApplication;

namespace host {

// Installs qtbase's Spanish translation into `app`; false when the translation files are not
// installed (the dialogs then stay in English).
bool installQtTranslations(QCoreApplication &app);

} // namespace host
