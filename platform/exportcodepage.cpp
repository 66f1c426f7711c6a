/*
 * Picks a code page for each build language and encodes export text in it. When any character is
 * missing from that code page, it falls back to UTF-8 with a byte-order mark. EncodeForExport
 * first walks the text one character at a time, collecting each unheld character once, and only
 * then chooses the encoding.
 */
#include "platform/exportcodepage.h"

#include <QTextCodec>

namespace vm {

QByteArray ExportCodePage(const QString& languageCode)
{
    static const struct {
        const char* code;
        const char* codePage;
    } kPages[] = {{"en", "windows-1252"}, {"es", "windows-1252"}, {"it", "windows-1252"},
                  {"pt", "windows-1252"}, {"de", "windows-1252"}, {"tr", "windows-1254"},
                  {"cn", "GBK"},          {"jp", "Shift_JIS"},    {"kr", "EUC-KR"}};
    // Matching ignores case, so "TR" also gives windows-1254.
    const QString lower = languageCode.toLower();
    for (const auto& p : kPages)
        if (lower == QLatin1String(p.code))
            return p.codePage;
    return "GBK";
}

ExportBytes EncodeForExport(const QString& text, const QString& languageCode)
{
    ExportBytes out;
    out.codePage = ExportCodePage(languageCode);
    QTextCodec* codec = QTextCodec::codecForName(out.codePage);
    for (qsizetype i = 0; i < text.size();) {
        // A valid surrogate pair is tested as one character; a lone surrogate is never counted as
        // held.
        const qsizetype length =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
        const QStringView character = QStringView(text).mid(i, length);
        const bool held = codec && (!character.front().isSurrogate() || length == 2) && codec->canEncode(character);
        if (!held && !out.unheld.contains(character))
            out.unheld += character;
        i += length;
    }
    if (out.unheld.isEmpty()) {
        QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
        // IgnoreHeader keeps the codec from putting a byte-order mark before the code-page bytes.
        out.bytes = codec->fromUnicode(text.constData(), static_cast<int>(text.size()), &state);
    } else {
        out.bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    }
    return out;
}

} // namespace vm
