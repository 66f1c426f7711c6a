#pragma once
// The handheld's own reader of "mat.ini": one value by section and key,
// both compared exactly (case and spaces count), the first match wins.
// Comment lines begin with ";"; line ends are CR LF or LF.

#include <QByteArray>
#include <QString>

namespace vm {

// The value of `key` in `section` of the file, or `defaultValue` when the
// file cannot be opened or holds no such key; cut to size - 1 characters.
// `buffer` receives the text; the result is its length.
int ReadIniString(const QString& section, const QString& key, const QString& defaultValue, QString& buffer,
                  int size, const QString& file);

// The same over a file's text already read.
QString FindIniValue(const QString& text, const QString& section, const QString& key, const QString& defaultValue);

} // namespace vm
