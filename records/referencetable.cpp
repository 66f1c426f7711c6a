/*
 * Reads and writes the comma-separated reference tables as byte lines in the ANSI code page.
 * ReadReferenceTable first checks that the bytes are text, with nothing but zero padding after the
 * first zero byte. It then splits them into lines and keeps each line both decoded and as raw
 * bytes. WriteReferenceTable writes the raw bytes back when they still decode to the line's text,
 * and otherwise encodes the text again. The other functions build the user messages and the row
 * editor's check.
 */
#include "records/referencetable.h"

#include "framework/messagetexts.h"
#include "platform/ansicodec.h"
#include "records/commalist.h"

namespace vm {
namespace {

bool IsTextByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // Every byte from 0x20 up passes, so the code page's high bytes count as text.
    return u >= 0x20 || c == '\t' || c == '\r' || c == '\n';
}

// The bytes before the first zero; none when anything but zeros follows it
// or a control character comes before it.
std::optional<QByteArrayView> TextPart(QByteArrayView bytes)
{
    // For example, a,b CR LF followed by two zero bytes gives end 5 and keeps the five bytes
    // before it. The bytes a, zero, b are rejected.
    qsizetype end = bytes.indexOf('\0');
    if (end < 0)
        end = bytes.size();
    for (qsizetype i = end; i < bytes.size(); ++i)
        if (bytes[i] != '\0')
            return std::nullopt;
    const QByteArrayView text = bytes.first(end);
    for (const char c : text)
        if (!IsTextByte(c))
            return std::nullopt;
    return text;
}

void AppendLine(QByteArray& out, const QString& text, const QByteArray& bytes)
{
    // Line ends are ASCII in every code page the tables use, so a line read
    // on its own decodes as it did inside the file.
    out += !bytes.isEmpty() && AnsiCodec::Decode(bytes) == text ? bytes : AnsiCodec::Encode(text);
    out += "\r\n";
}

} // namespace

std::optional<ReferenceTable> ReadReferenceTable(QByteArrayView bytes)
{
    const std::optional<QByteArrayView> text = TextPart(bytes);
    if (!text)
        return std::nullopt;

    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < text->size()) {
        qsizetype end = start;
        while (end < text->size() && text->at(end) != '\r' && text->at(end) != '\n')
            ++end;
        lines.append(text->sliced(start, end - start).toByteArray());
        // A CR directly followed by LF is one line end; a lone CR or a lone LF is also one. For
        // example, h CR CR LF x gives the lines "h", "" and "x". A trailing line end adds no empty
        // line.
        if (end < text->size() && text->at(end) == '\r' && end + 1 < text->size() && text->at(end + 1) == '\n')
            ++end;
        start = end + 1;
    }

    ReferenceTable table;
    // Empty input gives an empty header and no rows. The first line is always the header and never
    // a row.
    if (!lines.isEmpty()) {
        table.headerBytes = lines.takeFirst();
        table.header = AnsiCodec::Decode(table.headerBytes);
    }
    for (const QByteArray& line : lines)
        table.rows.append(AnsiCodec::Decode(line));
    table.rowBytes = std::move(lines);
    return table;
}

QByteArray WriteReferenceTable(const ReferenceTable& table)
{
    QByteArray out;
    AppendLine(out, table.header, table.headerBytes);
    for (qsizetype i = 0; i < table.rows.size(); ++i)
        AppendLine(out, table.rows.at(i), table.rowBytes.value(i));
    return out;
}

QString CharactersTableCannotHold(const QString& text) { return AnsiCodec::Unencodable(text); }

QString CannotHoldText(const QString& characters)
{
    return msg::Text(msg::kTableCannotHold).arg(QString::fromLatin1(AnsiCodec::CodePage()), NameCharacters(characters));
}

bool EditorCanShowRow(const QString& header, const QString& row)
{
    return !row.contains(u'"') && SplitCommaList(row).size() <= SplitCommaList(header).size();
}

QString NotATableText(const QString& path)
{
    return msg::Text(msg::kNotATable).arg(path);
}

} // namespace vm
