#include "records/compatfile.h"

#include "framework/messagetexts.h"
#include "records/commalist.h"

#include <QRegularExpression>
#include <QtEndian>

namespace vm {

namespace {

// Whether the 16-bit units are text of a groups file at all. Its names are
// mostly Latin letters and digits, each followed by a comma, and its lines end
// in CR LF: far more than one unit in eight is a visible ASCII character or a
// line end, also where the names are Hangul. Text of one byte per character
// (UTF-8, a code page) read as 16-bit units has none, and bytes that are no
// text almost none. The groups read from such a text save as a text with no
// smaller a share, so what was read once reads again.
bool IsGroupsText(QStringView text)
{
    qsizetype plain = 0;
    for (const QChar ch : text)
        if ((ch.unicode() > 0x20 && ch.unicode() < 0x7F) || ch == u'\r' || ch == u'\n')
            ++plain;
    return plain * 8 >= text.size();
}

// What no name can hold: control characters but the tab (line ends are
// taken apart later), and halves of surrogate pairs without their other half.
QString WithoutUnusable(QStringView text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            kept += ch;
            kept += text.at(++i);
            continue;
        }
        if (ch.isSurrogate())
            continue;
        if (ch.category() == QChar::Other_Control && ch != u'\t' && ch != u'\r' && ch != u'\n')
            continue;
        kept += ch;
    }
    return kept;
}

} // namespace

std::optional<QStringList> ReadCompatLines(QByteArrayView bytes)
{
    const qsizetype units = bytes.size() / 2;
    QString raw(units, Qt::Uninitialized);
    if (units > 0)
        qFromLittleEndian<char16_t>(bytes.data(), units, raw.data());
    if (!IsGroupsText(raw))
        return std::nullopt;
    const QString text = WithoutUnusable(raw);

    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0) {
            lines.append(text.mid(start));
            break;
        }
        qsizetype stop = end;
        if (stop > start && text.at(stop - 1) == u'\r')
            --stop;
        lines.append(text.mid(start, stop - start));
        start = end + 1;
    }
    return lines;
}

QString NotAGroupsFileText(const QString& path)
{
    return msg::Text(msg::kNotAGroupsFile).arg(path);
}

QByteArray WriteCompatFile(const QList<QStringList>& groups)
{
    QString text;
    for (const QStringList& names : groups) {
        for (const QString& name : names)
            text += name + u',';
        text += QStringLiteral("\r\n");
    }
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    if (!text.isEmpty())
        qToLittleEndian<char16_t>(text.utf16(), text.size(), bytes.data());
    return bytes;
}

QStringList SplitCompatNames(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    QStringList names;
    for (const QString& line : text.split(lineBreak))
        names += SplitCommaList(line);
    return names;
}

} // namespace vm
