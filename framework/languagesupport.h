#pragma once
// What a language build needs beyond its own texts: Qt's texts (the buttons
// of message boxes, the file dialog) in the same language, and a face that
// draws the language's characters in their own shapes.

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

} // namespace vm
