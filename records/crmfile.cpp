/*
 * Reads and writes the customer book's binary archive and exports it as CSV. ReadCrmFile reads a
 * version word and picks one record reader for version 1, version 2, or versions 3 and 4. It then
 * reads records for as long as the marker word before each one is nonzero. WriteCrmFile always
 * writes version 4: each record gets a marker of 1, and a final 0 closes the list. Version 4 keeps
 * detail lines as id and text pairs ended by CrmEndOfFields, while the older versions map fixed
 * string slots to ids. CrmCsvText flattens each record into eight columns, and CrmCsv encodes that
 * text in the ANSI code page.
 */
#include "records/crmfile.h"

#include "platform/ansicodec.h"
#include "platform/bytestream.h"

namespace vm {
namespace {

constexpr uint32_t kWrittenVersion = 4;
// Version 1 keeps six detail strings after the name; version 2 the ids 3 to 7.
constexpr int kVersion1Details = 6;
// These are the five detail strings that follow the name in a version-2 record, in file order. The
// car model comes before the name and is read on its own.
constexpr uint32_t kVersion2Ids[] = {CrmPlate, CrmPhone, CrmKeyCode, CrmPlateOrVin, CrmMemo};

// Each reader stops at the first read that does not fit; the record being
// read then is dropped.
bool ReadVersion1(ByteReader& in, CrmRecord& r)
{
    // Version 1 has no group field, so the record sits under the root. Its first string and its
    // six details become lines with id 0, which the CSV export skips because 0 is below
    // CrmCarModel.
    r.hasGroup = false;
    // Unlike the version-2 and version-4 readers, this one keeps empty strings as lines.
    r.lines.append({0, in.ReadArchiveText()});
    r.name = in.ReadArchiveText();
    for (int i = 0; i < kVersion1Details; ++i)
        r.lines.append({0, in.ReadArchiveText()});
    r.keyReference = in.ReadArchiveText();
    return in.Ok();
}

bool ReadVersion2(ByteReader& in, CrmRecord& r)
{
    r.group = in.ReadArchiveText();
    // The car model is stored before the name but becomes the first line, and only when it is not
    // empty.
    const QString carModel = in.ReadArchiveText();
    r.name = in.ReadArchiveText();
    if (!carModel.isEmpty())
        r.lines.append({CrmCarModel, carModel});
    for (uint32_t id : kVersion2Ids) {
        const QString text = in.ReadArchiveText();
        if (!text.isEmpty())
            r.lines.append({id, text});
    }
    r.keyReference = in.ReadArchiveText();
    // An empty date reads as no group, so such a record also lands under the root, like a
    // version-1 record.
    r.hasGroup = !r.group.isEmpty();
    return in.Ok();
}

bool ReadVersion4(ByteReader& in, CrmRecord& r)
{
    // Two words are read and ignored here and before the name. WriteCrmFile writes 0 in both
    // places.
    in.ReadU32();
    r.group = in.ReadArchiveText();
    in.ReadU32();
    r.name = in.ReadArchiveText();
    for (;;) {
        const uint32_t id = in.ReadU32();
        // This is checked before the id is compared, so a truncated field list fails the record
        // instead of acting on the value of a failed read.
        if (!in.Ok())
            return false;
        if (id == CrmEndOfFields)
            break;
        const QString text = in.ReadArchiveText();
        // Empty texts are dropped, so a line written with empty text does not come back on
        // reading.
        if (!text.isEmpty())
            r.lines.append({id, text});
    }
    r.keyReference = in.ReadArchiveText();
    // Written by version 1 records carried over: they have no date group.
    r.hasGroup = !r.group.isEmpty();
    return in.Ok();
}

// A field holding the separator, a quote or a line break is quoted, its
// quotes doubled, so that a spreadsheet keeps it in its column.
QString CsvField(const QString& value)
{
    // For example, a,b becomes "a,b", and He said "hi" becomes "He said ""hi""". A value with none
    // of the four characters is returned unchanged.
    if (!value.contains(u',') && !value.contains(u'"') && !value.contains(u'\r') && !value.contains(u'\n'))
        return value;
    QString quoted = value;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace

CrmReadResult ReadCrmFile(QByteArrayView bytes)
{
    CrmReadResult result;
    ByteReader in(bytes);
    // A file too short to hold even the version word is reported as Damaged, not UnknownVersion.
    result.version = in.ReadU32();
    if (!in.Ok()) {
        result.status = CrmReadResult::Damaged;
        return result;
    }
    bool (*readRecord)(ByteReader&, CrmRecord&) = nullptr;
    switch (result.version) {
    case 1: readRecord = ReadVersion1; break;
    case 2: readRecord = ReadVersion2; break;
    // Version 3 files share the version-4 record layout and reader.
    case 3:
    case 4: readRecord = ReadVersion4; break;
    // The function returns at once with no records; result.version still holds the value that was
    // read.
    default: result.status = CrmReadResult::UnknownVersion; return result;
    }
    // A zero marker ends the list. If a reader fails, its record is dropped and reading stops, but
    // the records read before it are kept.
    while (in.ReadU32() != 0) {
        CrmRecord record;
        if (!readRecord(in, record))
            break;
        result.records.append(std::move(record));
    }
    // Each reader returns false only when Ok is false, so a dropped record always leads to
    // Damaged. A file that ends before the closing zero does too.
    if (!in.Ok())
        result.status = CrmReadResult::Damaged;
    return result;
}

QByteArray WriteCrmFile(const QList<CrmRecord>& records)
{
    ByteWriter out;
    out.WriteU32(kWrittenVersion);
    for (const CrmRecord& r : records) {
        // Any nonzero marker starts a record for the reader. The zero after it fills the first of
        // the two words that ReadVersion4 skips.
        out.WriteU32(1);
        out.WriteU32(0);
        // A record without a group is written with an empty group text, which reads back as
        // hasGroup false.
        out.WriteArchiveText(r.hasGroup ? r.group : QString());
        out.WriteU32(0);
        out.WriteArchiveText(r.name);
        for (const CrmLine& line : r.lines) {
            out.WriteU32(line.id);
            out.WriteArchiveText(line.text);
        }
        out.WriteU32(CrmEndOfFields);
        out.WriteArchiveText(r.keyReference);
    }
    // This zero marker is what ends the reading loop in ReadCrmFile.
    out.WriteU32(0);
    return out.Take();
}

QString CrmLineValue(const QString& text)
{
    const qsizetype colon = text.indexOf(u':');
    // Only the first colon splits the text. For example, Tel:12 gives 12, a:b:c gives b:c, and abc
    // gives abc. A space after the colon is kept.
    return colon < 0 ? text : text.mid(colon + 1);
}

QString CrmCsvText(const QList<CrmRecord>& records)
{
    QString text;
    for (const CrmRecord& r : records) {
        // Column 0 holds the group and column 1 the name. Columns 2 to 7 hold ids CrmCarModel to
        // CrmMemo, so each of those ids is also its column index.
        QString columns[8];
        columns[0] = r.hasGroup ? r.group : QString();
        columns[1] = r.name;
        // The first line of an id fills its column; ids outside 2 to 7 are not exported.
        bool filled[8] = {};
        for (const CrmLine& line : r.lines) {
            if (line.id < CrmCarModel || line.id > CrmMemo)
                continue;
            const int column = static_cast<int>(line.id);
            if (filled[column])
                continue;
            filled[column] = true;
            columns[column] = CrmLineValue(line.text);
        }
        // Every column, the last one included, is followed by a comma, so each line carries eight
        // commas before CR LF.
        for (const QString& c : columns)
            text += CsvField(c) + u',';
        text += QStringLiteral("\r\n");
    }
    return text;
}

QByteArray CrmCsv(const QList<CrmRecord>& records) { return AnsiCodec::Encode(CrmCsvText(records)); }

} // namespace vm
