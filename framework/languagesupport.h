#pragma once
// What a language build needs beyond its own texts: Qt's texts (the buttons
// of message boxes, the file dialog) in the same language, and a face that
// draws the language's characters in their own shapes.

#include <QLocale>
#include <QString>

class QTranslator;

namespace vm {

// The build's own language code (its string 249), as written there.
QString BuildLanguage();

// Qt's name of a build's language code ("cn" is zh_CN); empty for none.
QString QtLanguageName(const QString& code);

// Loads Qt's own translation for a build's language code into
// the application (which owns it); null when there is none to load
// (English, or the translations are not installed).
QTranslator* InstallQtTranslation(const QString& code);

// The locale of a build's language code (English for one Qt has no name
// for). Made the default at start, it gives what the operator reads (dates,
// the file dialog) in the build's language; numbers in files, the profile
// and job texts stay in the C locale (platform/cnumber.h), and the update
// stamps in the system's (deploy/datestamp.h).
QLocale BuildLocale(const QString& code);
void SetBuildLocale(const QString& code);

} // namespace vm
