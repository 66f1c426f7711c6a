/*
 * Checks the little-endian reader and writer. Numbers round-trip, and a failed read stays failed
 * until Rewind. Archive texts carry a length of one, three or seven bytes, and single-byte texts
 * decode through the ANSI code page.
 */
#include "platform/ansicodec.h"
#include "platform/bytestream.h"

#include <gtest/gtest.h>

using vm::ByteReader;
using vm::ByteWriter;

TEST(ByteStream, NumbersAreLittleEndian)
{
    ByteWriter w;
    w.WriteI32(-2);
    w.WriteU16(0x1234);
    w.WriteF64(1.5);
    w.WriteChar16(u'Ж');
    // -2 is written as feffffff and 0x1234 as 3412, lowest byte first.
    EXPECT_EQ(w.Data().toHex(), "feffffff" "3412" "000000000000f83f" "1604");

    ByteReader r(w.Data());
    EXPECT_EQ(r.ReadI32(), -2);
    EXPECT_EQ(r.ReadU16(), 0x1234);
    EXPECT_EQ(r.ReadF64(), 1.5);
    EXPECT_EQ(r.ReadChar16(), u'Ж');
    EXPECT_TRUE(r.Ok());
    EXPECT_EQ(r.Remaining(), 0);
}

TEST(ByteStream, ReadingPastTheEndFailsForGood)
{
    const QByteArray bytes = QByteArray::fromHex("010203");
    ByteReader r(bytes);
    EXPECT_EQ(r.ReadI32(), 0);
    EXPECT_FALSE(r.Ok());
    // Once a read fails, later reads return zero or empty even where enough bytes remain.
    EXPECT_EQ(r.ReadU8(), 0);  // the bytes that are there are not read either
    EXPECT_TRUE(r.ReadBytes(1).isEmpty());
    r.Rewind();
    // Rewind lets reading start again at the first byte, so the bytes 01 02 give 0x0201.
    EXPECT_EQ(r.ReadU16(), 0x0201);
    // A negative count is a failure, not an empty read.
    EXPECT_TRUE(r.ReadBytes(-1).isEmpty());
    EXPECT_FALSE(r.Ok());
}

TEST(ByteStream, TextLengthForms)
{
    struct Case {
        int length;
        const char* head;
    };
    // The writer always writes the Unicode marker fffeff and then the length in characters. That
    // length is one byte below 255, ff plus a 16-bit value up to 0xFFFD, and ff, ffff plus a
    // 32-bit value from 0xFFFE on.
    const Case cases[] = {
        {0, "fffeff00"},
        {254, "fffefffe"},
        {255, "fffeffffff00"},
        {300, "fffeffff2c01"},
        {0xFFFD, "fffefffffdff"},
        {0xFFFE, "fffeffffffff" "feff0000"},
        {70000, "fffeffffffff" "70110100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const QString text(c.length, u'é');
        ByteWriter w;
        w.WriteArchiveText(text);
        const QByteArray head = QByteArray::fromHex(c.head);
        EXPECT_EQ(w.Data().left(head.size()).toHex(), head.toHex());
        // Two bytes per character follow the head.
        EXPECT_EQ(w.Data().size(), head.size() + 2 * c.length);
        ByteReader r(w.Data());
        EXPECT_EQ(r.ReadArchiveText(), text);
        EXPECT_TRUE(r.Ok());
        EXPECT_EQ(r.Remaining(), 0);
    }
}

TEST(ByteStream, SingleByteTextsAreInTheAnsiCodePage)
{
    vm::AnsiCodec::SetCodePage("GBK");
    const QByteArray gbk = QByteArray::fromHex("c4e3bac3");  // 你好
    const QString hello = QStringLiteral("你好");
    const QByteArray long300(300, 'a');
    struct Case {
        QByteArray bytes;
        QString text;
    };
    // Without the marker the length counts bytes of ANSI text, so 04 covers the four GBK bytes of
    // two characters.
    const Case cases[] = {
        {QByteArray::fromHex("04") + gbk, hello},
        {QByteArray::fromHex("ff0400") + gbk, hello},
        {QByteArray::fromHex("ffffff04000000") + gbk, hello},
        {QByteArray::fromHex("ff2c01") + long300, QString(300, u'a')},
        // After the Unicode marker the length has the same three forms.
        {QByteArray::fromHex("fffeffff0300") + QByteArray::fromHex("410042004300"), QStringLiteral("ABC")},
        {QByteArray::fromHex("fffeffffffff03000000") + QByteArray::fromHex("410042004300"), QStringLiteral("ABC")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.left(10).toHex().constData());
        ByteReader r(c.bytes);
        EXPECT_EQ(r.ReadArchiveText(), c.text);
        EXPECT_TRUE(r.Ok());
        EXPECT_EQ(r.Remaining(), 0);
    }
}

TEST(ByteStream, TextLongerThanTheBytesLeftFails)
{
    // Each length runs past the data. The first is 5 bytes with 3 present, the second an all-ones
    // 32-bit byte count, and the third 3 characters with 3 bytes left. The last is 0x7FFFFFFF
    // characters, whose byte size at two per character is past int range.
    const char* cases[] = {"05414243", "ffffffffffffff41", "fffeff03410042", "fffeffffffffffffff7f4100"};
    for (const char* hex : cases) {
        SCOPED_TRACE(hex);
        const QByteArray bytes = QByteArray::fromHex(hex);
        ByteReader r(bytes);
        EXPECT_TRUE(r.ReadArchiveText().isEmpty());
        EXPECT_FALSE(r.Ok());
    }
}
