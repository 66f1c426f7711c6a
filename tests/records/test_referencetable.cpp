// The reference tables' CSV files.
#include "platform/ansicodec.h"
#include "records/referencetable.h"

#include <gtest/gtest.h>

using namespace vm;

TEST(ReferenceTable, ReadsHeaderAndRows)
{
    AnsiCodec::SetCodePage("GBK");
    struct Case {
        const char* name;
        QByteArray bytes;
        ReferenceTable table;
    } cases[] = {
        {"CR LF", "maker,model,chip\r\nKia,Rio,46\r\n\r\nKia,Soul,\r\n",
         {"maker,model,chip", {"Kia,Rio,46", "", "Kia,Soul,"}}},
        // The last row without its line end is kept, not lost at the next save.
        {"last row without line end", "h\r\nrow1\r\nrow2", {"h", {"row1", "row2"}}},
        // Line feed or carriage return alone end a line too; no character is swallowed.
        {"line feed alone", "h\nr1\nr2\n", {"h", {"r1", "r2"}}},
        {"carriage return alone", "h\rr1\rr2\r", {"h", {"r1", "r2"}}},
        {"zero byte ends the file", QByteArray("h\r\nr1\r\n\0r2\r\n", 12), {"h", {"r1"}}},
        {"empty", "", {"", {}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadReferenceTable(c.bytes), c.table) << c.name;
}

TEST(ReferenceTable, WritesInTheAnsiCodePageAndReadsBackTheSame)
{
    AnsiCodec::SetCodePage("GBK");
    const ReferenceTable table{QStringLiteral("厂商,车型,芯片"), {QStringLiteral("现代,索纳塔,46"), QString()}};
    const QByteArray bytes = WriteReferenceTable(table);
    EXPECT_EQ(bytes, AnsiCodec::Encode(QStringLiteral("厂商,车型,芯片\r\n现代,索纳塔,46\r\n\r\n")));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    EXPECT_EQ(ReadReferenceTable(bytes), table);
}
