// The interchangeable-key groups' file.
#include "records/commalist.h"
#include "records/compatfile.h"

#include <QtEndian>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace vm;

namespace {

QByteArray Utf16(const QString& s)
{
    // Sizes the buffer at two bytes per UTF-16 unit and leaves it uninitialized, because the next
    // call fills all of it; this is the form the groups file holds, little-endian with no
    // byte-order mark, so "ab" gives four bytes.
    QByteArray b(s.size() * 2, Qt::Uninitialized);
    qToLittleEndian<char16_t>(s.utf16(), s.size(), b.data());
    return b;
}

} // namespace

// ReadCompatLines splits at CR LF or at a lone LF. A final line end makes no empty line after it.
// One trailing odd byte is ignored. Control characters and an unpaired surrogate are dropped while
// the rest of their line is kept.
TEST(CompatFile, SplitsLinesAtEveryLineEnd)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"three lines, the second empty", Utf16(QStringLiteral("a,b,\r\n\r\nc,\r\n")), {"a,b,", "", "c,"}},
        {"line feed alone", Utf16(QStringLiteral("a,\nb,\n")), {"a,", "b,"}},
        {"no line end at the end", Utf16(QStringLiteral("a,\r\nb")), {"a,", "b"}},
        {"a last odd byte", Utf16(QStringLiteral("x,\r\n")) + 'y', {"x,"}},
        {"empty", {}, {}},
        {"non-ASCII", Utf16(QStringLiteral("현대 키,기아\r\n")), {QStringLiteral("현대 키,기아")}},
        // What no name can hold is skipped, and the rest is read.
        {"one name without a comma", Utf16(QStringLiteral("ABC")), {"ABC"}},
        {"a control character", Utf16(QStringLiteral("a,\x01" "b,\x7f\r\nc,\r\n")), {"a,b,", "c,"}},
        {"a broken surrogate pair", Utf16(QStringLiteral("a,\r\n")) + QByteArray::fromHex("00d8") + Utf16(QStringLiteral("b,")),
         {"a,", "b,"}},
        {"a whole surrogate pair", Utf16(QStringLiteral("a\U0001F511,\r\n")), {QStringLiteral("a\U0001F511,")}},
        {"Hangul names", Utf16(QStringLiteral("현대자동차,기아자동차,\r\n현대모비스,\r\n")),
         {QStringLiteral("현대자동차,기아자동차,"), QStringLiteral("현대모비스,")}},
    };
    // Each case must read to exactly its lines, as a present optional; the streamed name says
    // which case failed.
    for (const Case& c : cases)
        EXPECT_EQ(ReadCompatLines(c.bytes), std::optional(c.lines)) << c.name;
}

// For each of these inputs ReadCompatLines must return no value at all rather than a partial list,
// and the dialog uses that empty result to leave the file alone.
TEST(CompatFile, BytesThatAreNoGroupsTextAreRefused)
{
    QByteArray random(256, Qt::Uninitialized);
    // The fixed seed 7 gives the same bytes on every run; 256 bytes are filled as 64 32-bit words.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8", QStringLiteral("HY15,현대,\r\nKIA7,기아,\r\n").toUtf8()},
        // Odd-length UTF-8 whose 16-bit units all happen to be characters.
        {"UTF-8 of one name", QByteArray("ABC,DE,\r\n")},
        {"random bytes", random},
        {"a code page's text", QByteArray("KIA7,Schl\xfcssel,\r\nHY15,\r\n")},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(ReadCompatLines(c.bytes)) << c.name;
    // The path comes first, and CR LF separates the two sentences of the message.
    EXPECT_EQ(NotAGroupsFileText("/p/compat.ifo"),
              QStringLiteral("/p/compat.ifo is not a list of interchangeable keys this program can read.\r\n"
                             "The file is left as it is."));
}

// Each name is written with a comma after it and each group as one CR LF-ended line, so the empty
// middle group becomes a blank line.
TEST(CompatFile, WritesEachNameWithACommaAndEveryGroupIncludingEmptyOnes)
{
    const QByteArray bytes = WriteCompatFile({{QStringLiteral("HY15"), QStringLiteral("현대")}, {}, {QStringLiteral("X")}});
    EXPECT_EQ(bytes, Utf16(QStringLiteral("HY15,현대,\r\n\r\nX,\r\n")));
    EXPECT_EQ(bytes.left(4), QByteArray::fromHex("48005900")); // no byte-order mark
    // The blank line is read back as its own empty line, so three groups come out of three
    // written.
    EXPECT_EQ(ReadCompatLines(bytes)->size(), 3);
}

// SplitCompatNames trims spaces around each name and keeps an empty name between two commas. A
// trailing comma only ends the last name, so "," yields one empty name while "" yields none.
TEST(CompatFile, SplitsNamesAtCommasAndLineBreaks)
{
    struct Case {
        QString text;
        QStringList names;
    } cases[] = {
        {QStringLiteral("a, b ,c,"), {"a", "b", "c"}},
        {QStringLiteral("a,,b"), {"a", "", "b"}},
        {QStringLiteral(""), {}},
        {QStringLiteral(","), {""}},
        // Typed line breaks separate names; they never reach the file inside one.
        {QStringLiteral("a,\r\nb\nc"), {"a", "b", "c"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCompatNames(c.text), c.names) << c.text.toStdString();
    // SplitCommaList trims in the same way: " x ,y" gives x and y.
    EXPECT_EQ(SplitCommaList(QStringLiteral(" x ,y")), (QStringList{"x", "y"}));
}
