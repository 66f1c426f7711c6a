#include "records/compatfile.h"

#include "records/commalist.h"

#include <QRegularExpression>
#include <QtEndian>

namespace vm {

QStringList ReadCompatLines(QByteArrayView bytes)
{
    const qsizetype units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    if (units > 0)
        qFromLittleEndian<char16_t>(bytes.data(), units, text.data());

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
