// The customer book's file and its CSV export, byte for byte.
#include "platform/ansicodec.h"
#include "platform/bytestream.h"
#include "records/crmfile.h"

#include <gtest/gtest.h>

using namespace vm;

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so the spaces in the expected
// strings below only group bytes for reading.
QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// Encodes a string exactly as the file writer does, so the length-prefix forms can be checked on
// their own, without a whole record.
QByteArray Text(const QString& s)
{
    ByteWriter w;
    w.WriteArchiveText(s);
    return w.Take();
}

// Gives the four bytes that ByteWriter writes for a 32-bit word, so damaged files can be built by
// concatenation.
QByteArray Dword(uint32_t v)
{
    ByteWriter w;
    w.WriteU32(v);
    return w.Take();
}

// The record of Lee, added on 2012-05-02 with car model Sonata and phone 123.
CrmRecord Lee()
{
    // A record with a group, as written by version 4; each line pairs a field id with its text,
    // and the label before the colon is part of the text.
    CrmRecord r;
    r.group = QStringLiteral("2012-05-02");
    r.name = QStringLiteral("Lee");
    r.lines = {{CrmCarModel, QStringLiteral("车款名称:Sonata")}, {CrmPhone, QStringLiteral("电话:123")}};
    return r;
}

} // namespace

TEST(CrmFile, WritesTheStringFormsAtEachLengthBoundary)
{
    struct Case {
        qsizetype length;
        const char* prefix;
    } cases[] = {
        {0, "fffeff00"},          {2, "fffeff02"},          {254, "fffefffe"},
        {255, "fffeffffff00"},    {65533, "fffeffff fdff"}, {65534, "fffeffffffff feff0000"},
    };
    for (const Case& c : cases) {
        // A string of c.length 'a' characters, so only the prefix form varies from case to case.
        const QByteArray bytes = Text(QString(c.length, u'a'));
        const QByteArray prefix = Hex(c.prefix);
        EXPECT_TRUE(bytes.startsWith(prefix)) << c.length;
        // After the prefix, every character takes exactly two bytes; for 254 characters that is a
        // 4-byte prefix plus 508 bytes, 512 in all.
        EXPECT_EQ(bytes.size(), prefix.size() + 2 * c.length) << c.length;
    }
    // A short string in full: the length-2 prefix, then each character as two bytes, low byte
    // first.
    EXPECT_EQ(Text(QStringLiteral("ab")), Hex("fffeff0261006200"));
}

TEST(CrmFile, WritesTheLeeRecordAsVersion4)
{
    const QByteArray expected = Hex("04000000"                          // version
                                    "01000000" "00000000"               // a record follows, 0
                                    "fffeff0a 32003000310032002d00300035002d0030003200"
                                    "00000000"
                                    "fffeff03 4c0065006500"           // Lee
                                    "02000000 fffeff0b 668f3e6b0d54f0793a0053006f006e00610074006100"
                                    "04000000 fffeff06 3575dd8b3a00310032003300"
                                    "ffff0000"                          // end of lines
                                    "fffeff00"                          // no key reference
                                    "00000000");                        // no more records
    // With no records, the file is just the version word followed by the zero that ends the record
    // list.
    EXPECT_EQ(WriteCrmFile({Lee()}), expected);
    EXPECT_EQ(WriteCrmFile({}), Hex("0400000000000000"));
}

TEST(CrmFile, ReadsBackWhatItWritesWithAnyText)
{
    CrmRecord second;
    second.group = QStringLiteral("2013-01-31");
    // Hangul and an emoji stored as a surrogate pair, so the text is not limited to one code page.
    second.name = QStringLiteral("김철수 😀");
    // The 300-character memo is past the 254 boundary and needs a longer prefix; id 9 checks that
    // an id with no named constant is kept as it is.
    second.lines = {{CrmKeyCode, QStringLiteral("齿号:12345")}, {CrmMemo, QString(300, u'备') + u':' + u'\n'},
                    {9, QStringLiteral("unknown id kept")}};
    second.keyReference = QStringLiteral("/keys/model/현대/Sonata.vif");
    const QList<CrmRecord> records = {Lee(), second};

    const CrmReadResult read = ReadCrmFile(WriteCrmFile(records));
    EXPECT_EQ(read.status, CrmReadResult::Complete);
    EXPECT_EQ(read.version, 4u);
    // Whole records are compared, so line order, ids, the key reference and group flags must all
    // survive the round trip.
    EXPECT_EQ(read.records, records);
}

TEST(CrmFile, ReadsVersion2WithoutLinesForEmptyFields)
{
    // The code page is global state: both the name written below and the later CSV test's expected
    // bytes depend on it.
    AnsiCodec::SetCodePage("GBK");
    ByteWriter w;
    w.WriteU32(2);
    w.WriteU32(1);
    w.WriteArchiveText(QStringLiteral("2010-10-10"));
    w.WriteArchiveText(QStringLiteral("Avante"));
    // The name in the narrow form: its length, then GBK bytes.
    const QByteArray gbk = AnsiCodec::Encode(QStringLiteral("王"));
    // The narrow length is one byte, which only holds names whose GBK encoding is under 256 bytes.
    w.WriteU8(static_cast<uint8_t>(gbk.size()));
    w.WriteBytes(gbk);
    // Version 2 stores its fields in a fixed order with no ids; the expected lines at 114 show
    // that the empty ones get no line at all.
    for (const char* field : {"", "555", "", "VIN1", "note"})
        w.WriteArchiveText(QString::fromLatin1(field));
    w.WriteArchiveText(QStringLiteral("ref.vif"));
    w.WriteU32(0);

    const CrmReadResult read = ReadCrmFile(w.Data());
    ASSERT_EQ(read.status, CrmReadResult::Complete);
    ASSERT_EQ(read.records.size(), 1);
    const CrmRecord& r = read.records[0];
    EXPECT_EQ(r.group, QStringLiteral("2010-10-10"));
    EXPECT_EQ(r.name, QStringLiteral("王"));
    // Each field becomes a line with its matching id, and the text is kept exactly as read, with
    // no label added.
    const QList<CrmLine> lines = {{CrmCarModel, QStringLiteral("Avante")},
                                  {CrmPhone, QStringLiteral("555")},
                                  {CrmPlateOrVin, QStringLiteral("VIN1")},
                                  {CrmMemo, QStringLiteral("note")}};
    EXPECT_EQ(r.lines, lines);
    EXPECT_EQ(r.keyReference, QStringLiteral("ref.vif"));
}

TEST(CrmFile, Version1RecordsHaveNoGroupAndSevenLinesAndSurviveASave)
{
    ByteWriter w;
    w.WriteU32(1);
    w.WriteU32(1);
    w.WriteArchiveText(QStringLiteral("A"));
    w.WriteArchiveText(QStringLiteral("Park"));
    // Six fields, and only the third one (i == 2) has text; together with "A" they make seven
    // lines.
    for (int i = 0; i < 6; ++i)
        w.WriteArchiveText(i == 2 ? QStringLiteral("x") : QString());
    w.WriteArchiveText(QStringLiteral("park.vif"));
    w.WriteU32(0);

    const CrmReadResult read = ReadCrmFile(w.Data());
    ASSERT_EQ(read.records.size(), 1);
    const CrmRecord& r = read.records[0];
    EXPECT_FALSE(r.hasGroup);
    ASSERT_EQ(r.lines.size(), 7);
    EXPECT_EQ(r.lines[0], (CrmLine{0, QStringLiteral("A")}));
    EXPECT_EQ(r.lines[3], (CrmLine{0, QStringLiteral("x")}));
    EXPECT_EQ(r.keyReference, QStringLiteral("park.vif"));

    // Saved as version 4 it keeps its key reference and still has no group;
    // its empty lines are not written.
    const CrmReadResult again = ReadCrmFile(WriteCrmFile(read.records));
    ASSERT_EQ(again.records.size(), 1);
    EXPECT_FALSE(again.records[0].hasGroup);
    EXPECT_EQ(again.records[0].name, QStringLiteral("Park"));
    EXPECT_EQ(again.records[0].keyReference, QStringLiteral("park.vif"));
    // Of the seven lines, only "A" and "x" have text, so two lines are written and read back.
    EXPECT_EQ(again.records[0].lines.size(), 2);
}

TEST(CrmFile, Version3IgnoresTheExtraWordsAndSkipsEmptyLines)
{
    ByteWriter w;
    w.WriteU32(3);
    // The words 7, 99 and 98 are read but not checked; the read must still produce exactly one
    // record.
    w.WriteU32(7);
    w.WriteU32(99);
    w.WriteArchiveText(QStringLiteral("2011-01-01"));
    w.WriteU32(98);
    w.WriteArchiveText(QStringLiteral("Kim"));
    w.WriteU32(CrmPlate);
    // A line with empty text is dropped on reading.
    w.WriteArchiveText(QString());
    w.WriteU32(CrmKeyCode);
    w.WriteArchiveText(QStringLiteral("齿号:1"));
    // The end-of-fields id is followed by the key-reference text, which is empty here.
    w.WriteU32(CrmEndOfFields);
    w.WriteArchiveText(QString());
    w.WriteU32(0);
    const CrmReadResult read = ReadCrmFile(w.Data());
    ASSERT_EQ(read.status, CrmReadResult::Complete);
    ASSERT_EQ(read.records.size(), 1);
    EXPECT_EQ(read.records[0].lines, (QList<CrmLine>{{CrmKeyCode, QStringLiteral("齿号:1")}}));
}

TEST(CrmFile, EveryTruncationKeepsTheWholeRecordsBeforeIt)
{
    CrmRecord other = Lee();
    other.name = QStringLiteral("Choi");
    const QByteArray full = WriteCrmFile({Lee(), other});
    // Each record ends before the next record's flag (or the final 0).
    const qsizetype firstEnd = WriteCrmFile({Lee()}).size() - 4;
    const qsizetype secondEnd = full.size() - 4;
    // Any cut shorter than the whole file is missing at least part of the final word, so every cut
    // must read as Damaged, while the records completed before the cut are still returned.
    for (qsizetype n = 0; n < full.size(); ++n) {
        const CrmReadResult read = ReadCrmFile(full.left(n));
        EXPECT_EQ(read.status, CrmReadResult::Damaged) << n;
        // For example, a cut at firstEnd - 1 yields no records and a cut at firstEnd yields one.
        EXPECT_EQ(read.records.size(), n >= secondEnd ? 2 : n >= firstEnd ? 1 : 0) << n;
    }
    EXPECT_EQ(ReadCrmFile(full).status, CrmReadResult::Complete);
}

TEST(CrmFile, RefusesDamagedAndForeignFilesSafely)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        CrmReadResult::Status status;
    } cases[] = {
        {"empty", {}, CrmReadResult::Damaged},
        {"unknown version", Dword(5) + Dword(1), CrmReadResult::UnknownVersion},
        {"version 0", Dword(0), CrmReadResult::UnknownVersion},
        {"a record flag without a record", Dword(4) + Dword(1), CrmReadResult::Damaged},
        {"a length beyond the file", Dword(4) + Dword(1) + Dword(0) + Hex("fffeffffffff ffffffff") + "ab",
         CrmReadResult::Damaged},
        {"a narrow length beyond the file", Dword(2) + Dword(1) + Hex("ffffff ffffff7f"), CrmReadResult::Damaged},
        {"no final word", Dword(4), CrmReadResult::Damaged},
    };
    // Besides its status, every refused file must yield no records, even when some bytes were
    // read.
    for (const Case& c : cases) {
        const CrmReadResult read = ReadCrmFile(c.bytes);
        EXPECT_EQ(read.status, c.status) << c.name;
        EXPECT_TRUE(read.records.isEmpty()) << c.name;
    }
}

TEST(CrmCsv, WritesEightColumnsPerCustomerQuotingWhatWouldSplitAField)
{
    // The CSV is produced as code-page bytes, so the expected text is encoded with the same GBK
    // page before comparing.
    AnsiCodec::SetCodePage("GBK");
    CrmRecord memo = Lee();
    memo.name = QStringLiteral("Yun");
    // The first key-code line wins and a line with no colon keeps its whole text; the later key
    // code and the id-1 line leave no trace in the row.
    memo.lines = {{CrmMemo, QStringLiteral("描述或备注:a,b")}, {CrmKeyCode, QStringLiteral("no colon")},
                  {CrmKeyCode, QStringLiteral("齿号:second")}, {1, QStringLiteral("x:ignored")}};
    CrmRecord quoted = Lee();
    quoted.name = QStringLiteral("Kim \"the key\"");
    // The quotes in the name are doubled, and both CRLF and a lone \n force a field into quotes.
    quoted.lines = {{CrmMemo, QStringLiteral("描述或备注:line 1\r\nline 2")}, {CrmPhone, QStringLiteral("电话:1\n2")}};
    CrmRecord old;
    old.hasGroup = false;
    old.name = QStringLiteral("Park");
    // Without a group, the first column is empty, and the id-0 line fills no column.
    old.lines = {{0, QStringLiteral("A")}};
    const QByteArray csv = CrmCsv({Lee(), memo, quoted, old});
    const QString expected = QStringLiteral("2012-05-02,Lee,Sonata,,123,,,,\r\n"
                                            "2012-05-02,Yun,,,,no colon,,\"a,b\",\r\n"
                                            "2012-05-02,\"Kim \"\"the key\"\"\",,,\"1\n2\",,,\"line 1\r\nline 2\",\r\n"
                                            ",Park,,,,,,,\r\n");
    EXPECT_EQ(csv, AnsiCodec::Encode(expected));
    // An empty list gives empty bytes, with no header row.
    EXPECT_EQ(CrmCsv({}), QByteArray());
}
