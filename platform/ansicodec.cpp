/*
 * Converts between text and the bytes of a configurable code page, GBK unless another is set,
 * through a QTextCodec looked up lazily and shared behind a mutex. SetCodePage only stores the
 * name and drops the codec; the next call looks the name up and falls back to GBK when it is
 * unknown. Without any codec, Latin-1 is used both ways. Unencodable and NameCharacters walk the
 * text by code point, pairing surrogates, to list and name what the code page cannot hold.
 */
#include "platform/ansicodec.h"

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QTextCodec>

namespace vm {
namespace {

QMutex g_codecMutex;
QByteArray g_name = "GBK";
QTextCodec* g_codec = nullptr;

QTextCodec* Codec()
{
    QMutexLocker lock(&g_codecMutex);
    if (!g_codec) {
        g_codec = QTextCodec::codecForName(g_name);
        if (!g_codec) {
            g_name = "GBK";
            g_codec = QTextCodec::codecForName(g_name);
        }
    }
    return g_codec;
}

} // namespace

void AnsiCodec::SetCodePage(const QByteArray& name)
{
    QMutexLocker lock(&g_codecMutex);
    g_name = name.isEmpty() ? QByteArray("GBK") : name;
    g_codec = nullptr;
}

QByteArray AnsiCodec::CodePage()
{
    // Resolving the codec first means a rejected name has already become GBK, so the name returned
    // is the one in use.
    Codec();
    QMutexLocker lock(&g_codecMutex);
    return g_name;
}

QByteArray AnsiCodec::Encode(const QString& text)
{
    QTextCodec* codec = Codec();
    if (!codec)
        return text.toLatin1();
    // IgnoreHeader keeps the codec from writing or expecting a byte-order mark.
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    return codec->fromUnicode(text.constData(), static_cast<int>(text.size()), &state);
}

QString AnsiCodec::Unencodable(QStringView text)
{
    QTextCodec* codec = Codec();
    QString missing;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QStringView character = text.mid(i, length);
        // A lone surrogate is no character at all, whatever the code page.
        const bool held = !character.front().isSurrogate() || length == 2;
        // Without a codec, only characters below U+0100 count, matching the Latin-1 fallback of
        // Encode.
        const bool encodable = held && (codec ? codec->canEncode(character) : character.front().unicode() < 0x100);
        // Each missing character is listed once, in the order it first appears.
        if (!encodable && !missing.contains(character))
            missing += character;
        i += length;
    }
    return missing;
}

QString AnsiCodec::Decode(const QByteArray& bytes)
{
    QTextCodec* codec = Codec();
    if (!codec)
        return QString::fromLatin1(bytes);
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    return codec->toUnicode(bytes.constData(), static_cast<int>(bytes.size()), &state);
}

QString NameCharacters(QStringView characters)
{
    QStringList names;
    for (qsizetype i = 0; i < characters.size();) {
        const qsizetype length = characters.at(i).isHighSurrogate() && i + 1 < characters.size()
                                         && characters.at(i + 1).isLowSurrogate()
                                     ? 2
                                     : 1;
        const QStringView character = characters.mid(i, length);
        const char32_t code = length == 2 ? QChar::surrogateToUcs4(character.at(0), character.at(1))
                                          : character.front().unicode();
        // Example: "é" gives "é" (U+00E9); a space is printable but also a space, so it gives only
        // U+0020; code points above U+FFFF take five digits, such as U+1F600.
        const QString codeText = QStringLiteral("U+%1").arg(static_cast<uint>(code), 4, 16, QLatin1Char('0')).toUpper();
        const bool shown = QChar::isPrint(code) && !QChar::isSpace(code);
        names += shown ? u'"' + character.toString() + QStringLiteral("\" (") + codeText + u')' : codeText;
        i += length;
    }
    return names.join(QStringLiteral(", "));
}

} // namespace vm
