/*
 * Answers questions about the car-to-key-blank table. The raw bytes are decoded into lines, and
 * each lookup narrows the lines by matching a TAB-joined prefix of maker, model and year, then
 * keeps the field that follows. UnseenList gathers the answers in first-seen order without
 * repeats. LookupBlankCodes reads the last field of each matching line, both for the blank makers
 * it names and for the chosen maker's codes.
 */
#include "keydb/keylookup.h"

#include "framework/outsidefile.h"
#include "platform/programfolder.h"

#include <QFile>

namespace vm {
namespace {

constexpr QChar kTab = u'\t';

// The text before the first TAB, empty when there is none.
QString BeforeTab(const QString& text)
{
    const qsizetype tab = text.indexOf(kTab);
    return tab < 0 ? QString() : text.left(tab);
}

} // namespace

QString KeyLookupTablePath(const QString& programFolder)
{
    const QString name = QStringLiteral("keydata2.txt");
    // With no folder given, ProgramFile decides where the name lives.
    if (programFolder.isEmpty())
        return ProgramFile(name);
    QString folder = programFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    // When FindEntryNoCase returns nothing, the name as given is used, so the path still points
    // where the file would be.
    const QString found = FindEntryNoCase(folder, name);
    return folder + (found.isEmpty() ? name : found);
}

QStringList ReadKeyLookupLines(const QByteArray& bytes)
{
    QStringList lines;
    QString line;
    // Each character is two bytes, low byte first: bytes 0x41 0x00 give 'A'. An odd last byte is
    // left out by this division.
    const qsizetype units = bytes.size() / 2;
    for (qsizetype i = 0; i < units; ++i) {
        const auto unit = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i])
                                                | (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
        if (unit == u'\n') {
            if (line.endsWith(u'\r'))
                line.chop(1);
            lines << line;
            line.clear();
        } else {
            line += QChar(unit);
        }
    }
    // A last line without LF is kept only when it holds something.
    if (!line.isEmpty())
        lines << line;
    return lines;
}

QStringList LoadKeyLookupTable(const QString& path)
{
    QByteArray bytes;
    // Any result other than Ok, including a file larger than kTableFileCap allows, gives the empty
    // list.
    if (ReadOutsideFile(path, kTableFileCap, bytes) != FileRead::Ok)
        return {};
    return ReadKeyLookupLines(bytes);
}

bool UnseenList::Add(const QString& entry)
{
    // m_seen is every accepted entry run together, so a part of an earlier entry is refused too:
    // after "FORD", "OR" is not added.
    if (entry.isEmpty() || m_seen.contains(entry))
        return false;
    m_entries << entry;
    m_seen += entry;
    return true;
}

QStringList LookupMakers(const QStringList& lines)
{
    UnseenList makers;
    for (const QString& line : lines)
        makers.Add(BeforeTab(line));
    return makers.Entries();
}

QStringList LookupModels(const QStringList& lines, const QString& maker)
{
    const QString key = maker + kTab;
    UnseenList models;
    for (const QString& line : lines)
        if (line.contains(key))
            models.Add(BeforeTab(QString(line).remove(key)));
    return models.Entries();
}

QStringList LookupYears(const QStringList& lines, const QString& maker, const QString& model)
{
    const QString key = maker + kTab + model + kTab;
    UnseenList years;
    for (const QString& line : lines)
        if (line.contains(key))
            years.Add(BeforeTab(QString(line).remove(key)));
    return years.Entries();
}

LookupBlanks LookupBlankCodes(const QStringList& lines, const QString& maker, const QString& model,
                              const QString& year, const QString& choice)
{
    const QString key = maker + kTab + model + kTab + year + kTab;
    const QString chosen = choice.toUpper();
    LookupBlanks blanks;
    UnseenList makers;
    for (const QString& line : lines) {
        if (!line.contains(key))
            continue;
        QString rest = line;
        // Trailing TABs are dropped first, so an empty last column does not hide the blank field.
        while (rest.endsWith(kTab))
            rest.chop(1);
        const QString field = rest.mid(rest.lastIndexOf(kTab) + 1);

        for (const QString& group : field.split(u';')) {
            const qsizetype colon = group.indexOf(u':');
            const QString name = colon < 0 ? QString() : group.left(colon);
            // A group without ':' gives an empty name, which Add refuses. Because name is not
            // upper-cased, selected is set only when the table already spells the maker in
            // capitals.
            if (makers.Add(name) && name == chosen)
                blanks.selected = static_cast<int>(makers.Entries().size()) - 1;
        }

        const QString upper = field.toUpper();
        const qsizetype at = upper.indexOf(chosen);
        if (at < 0)
            continue;
        // From "SIL:FO21,HU101;JMA:FO-6" with choice "jma", the match starts at "JMA:FO-6", the
        // colon cut leaves "FO-6", and codes gains "FO-6". Codes from every matching line add up.
        QString group = upper.mid(at);
        const qsizetype end = group.indexOf(u';');
        if (end >= 0)
            group.truncate(end);
        group = group.mid(group.indexOf(u':') + 1);
        blanks.codes << group.split(u',');
    }
    blanks.makers = makers.Entries();
    return blanks;
}

} // namespace vm
