#include "records/compatfile.h"

#include "framework/messagetexts.h"
#include "records/commalist.h"

#include <QRegularExpression>
#include <QtEndian>

namespace vm {

namespace {

bool IsGroupsText(const QString& text)
{
    if (!QStringView(text).isValidUtf16())
        return false;
    bool separated = text.isEmpty();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == u',' || ch == u'\r' || ch == u'\n') {
            separated = true;
            continue;
        }
        if (ch == u'\t' || ch.isSurrogate())
            continue;
        const QChar::Category category = ch.category();
        if (category == QChar::Other_Control || category == QChar::Other_NotAssigned)
            return false;
    }
    return separated;
}

} // namespace

std::optional<QStringList> ReadCompatLines(QByteArrayView bytes)
{
    const qsizetype units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    if (units > 0)
        qFromLittleEndian<char16_t>(bytes.data(), units, text.data());
    if (!IsGroupsText(text))
        return std::nullopt;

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
