// The reference tables' CSV files.
#include "platform/ansicodec.h"
#include "records/referencetable.h"

#include <gtest/gtest.h>

using namespace vm;

TEST(ReferenceTable, ReadsHeaderAndRows)
{
    // Reading and writing go through the ANSI codec, so each test sets the code page itself and
    // does not depend on the order the tests run in.
    AnsiCodec::SetCodePage("GBK");
    struct Case {
        const char* name;
        QByteArray bytes;
        QString header;
        QStringList rows;
    } cases[] = {
        {"CR LF", "maker,model,chip\r\nKia,Rio,46\r\n\r\nKia,Soul,\r\n", "maker,model,chip",
         {"Kia,Rio,46", "", "Kia,Soul,"}},
        // The last row without its line end is kept, not lost at the next save.
        {"last row without line end", "h\r\nrow1\r\nrow2", "h", {"row1", "row2"}},
        // Line feed or carriage return alone end a line too; no character is swallowed.
        {"line feed alone", "h\nr1\nr2\n", "h", {"r1", "r2"}},
        {"carriage return alone", "h\rr1\rr2\r", "h", {"r1", "r2"}},
        {"zero bytes at the end are padding", QByteArray("h\r\nr1\r\n\0\0", 9), "h", {"r1"}},
        {"tabs are text", "a\tb\r\n", "a\tb", {}},
        {"empty", "", "", {}},
    };
    for (const Case& c : cases) {
        // Empty input still reads: it gives an empty header and no rows instead of a refusal.
        const std::optional<ReferenceTable> table = ReadReferenceTable(c.bytes);
        ASSERT_TRUE(table) << c.name;
        EXPECT_EQ(table->header, c.header) << c.name;
        EXPECT_EQ(table->rows, c.rows) << c.name;
    }
}

TEST(ReferenceTable, BytesThatAreNoTextTableAreRefused)
{
    AnsiCodec::SetCodePage("GBK");
    // Each case is refused for the reason in its name; zero bytes are refused once text follows
    // them, unlike zero bytes that only end the file.
    const QByteArray utf16 = QByteArray::fromHex("fffe6d0061006b00650072000d000a00");
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"data after a zero byte", QByteArray("h\r\nr1\r\n\0r2\r\n", 12)},
        {"a picture", QByteArray::fromHex("89504e470d0a1a0a0000000d49484452")},
        {"a spreadsheet archive", QByteArray("PK\x03\x04\x14\x00", 6)},
        {"a control character in a row", "h\r\nKia\x01Rio\r\n"},
        {"UTF-16 text", utf16},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(ReadReferenceTable(c.bytes)) << c.name;
}

// Writing ends every line with CR LF, the last one included, and writes an empty row as an empty
// line, so reading the bytes back gives the same header and rows.
TEST(ReferenceTable, WritesInTheAnsiCodePageAndReadsBackTheSame)
{
    AnsiCodec::SetCodePage("GBK");
    ReferenceTable table;
    table.header = QStringLiteral("厂商,车型,芯片");
    table.rows = {QStringLiteral("现代,索纳塔,46"), QString()};
    const QByteArray bytes = WriteReferenceTable(table);
    EXPECT_EQ(bytes, AnsiCodec::Encode(QStringLiteral("厂商,车型,芯片\r\n现代,索纳塔,46\r\n\r\n")));
    const std::optional<ReferenceTable> again = ReadReferenceTable(bytes);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->header, table.header);
    EXPECT_EQ(again->rows, table.rows);
}

TEST(ReferenceTable, LinesThatStillReadAsTheirBytesAreWrittenAsThoseBytes)
{
    AnsiCodec::SetCodePage("GBK");
    // A lead byte without its second byte is no character of the code page:
    // the first reads as a replacement character, the second as nothing.
    const QByteArray odd = "Kia,R\x81 io,46\r\nHyundai,Sonata,\xfe\r\n";
    const QByteArray file = "maker,model,chip\r\n" + odd + "Kia,Soul,4D\r\n";
    std::optional<ReferenceTable> table = ReadReferenceTable(file);
    ASSERT_TRUE(table);
    // The code page alone would lose them.
    ASSERT_NE(AnsiCodec::Encode(table->rows.at(0) + "\r\n" + table->rows.at(1) + "\r\n"), odd);
    // Unchanged rows are written as their original bytes, so the written file equals the file that
    // was read.
    EXPECT_EQ(WriteReferenceTable(*table), file);

    // Changing only the third row re-encodes just that row; the two odd rows still keep their
    // original bytes.
    table->rows[2] = QStringLiteral("Kia,Soul,8A");
    EXPECT_EQ(WriteReferenceTable(*table), "maker,model,chip\r\n" + odd + "Kia,Soul,8A\r\n");
    // An appended row has no original bytes and is encoded through the code page.
    table->rows.append(QStringLiteral("现代,索纳塔,"));
    EXPECT_TRUE(WriteReferenceTable(*table).endsWith(AnsiCodec::Encode(QStringLiteral("\r\n现代,索纳塔,\r\n"))));
}

TEST(ReferenceTable, NamesWhatTheCodePageCannotHold)
{
    AnsiCodec::SetCodePage("GBK");
    EXPECT_EQ(CharactersTableCannotHold(QStringLiteral("现代 Kia")), QString());
    // Only the characters GBK cannot encode are returned, in order; ü and the space fit, so "Türk
    // İğ" gives "İğ".
    EXPECT_EQ(CharactersTableCannotHold(QStringLiteral("Türk İğ")), QStringLiteral("İğ"));
    // The message names the code page and each character with its code point, and ends with a CR
    // LF line asking for new text.
    EXPECT_EQ(CannotHoldText(QStringLiteral("İğ")),
              QStringLiteral("The table's code page (GBK) cannot hold \"İ\" (U+0130), \"ğ\" (U+011F).\r\n"
                             "Change the text and try again."));
}
