#include "records/referencetable.h"

#include "platform/ansicodec.h"

#include <QRegularExpression>

namespace vm {

ReferenceTable ReadReferenceTable(QByteArrayView bytes)
{
    const qsizetype zero = bytes.indexOf('\0');
    const QString text = AnsiCodec::Decode(zero < 0 ? bytes.toByteArray() : bytes.first(zero).toByteArray());

    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    // The text after the last line end; empty when the file ends with one.
    if (lines.last().isEmpty())
        lines.removeLast();

    ReferenceTable table;
    if (!lines.isEmpty())
        table.header = lines.takeFirst();
    table.rows = std::move(lines);
    return table;
}

QByteArray WriteReferenceTable(const ReferenceTable& table)
{
    QString text = table.header + QStringLiteral("\r\n");
    for (const QString& row : table.rows)
        text += row + QStringLiteral("\r\n");
    return AnsiCodec::Encode(text);
}

} // namespace vm
