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
};

} // namespace vm
