#pragma once
// The "ANSI code page": one configured code page (default GBK) for CSV
// tables, machine texts and the narrow text form of key files.

#include <QByteArray>
#include <QString>

namespace vm {

class AnsiCodec {
public:
    // Unknown names fall back to GBK.
    static void SetCodePage(const QByteArray& name);
    static QByteArray CodePage();

    // Characters the code page cannot hold become '?'.
    static QByteArray Encode(const QString& text);
    static QString Decode(const QByteArray& bytes);
    // The characters of the text the code page cannot hold, each once, in
    // the order they first appear (a surrogate pair counts as one); empty
    // when Encode keeps the whole text.
    static QString Unencodable(QStringView text);
};

// Characters as a message names them, separated by ", ": each in quotes
// with its code ("İ" (U+0130)), or its code alone when it cannot be shown.
QString NameCharacters(QStringView characters);

} // namespace vm
