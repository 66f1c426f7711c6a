// The key lookup table: reading its lines and the lists made from them.
#include "keydb/keylookup.h"

#include <gtest/gtest.h>

namespace {

QByteArray Utf16(const QString& text)
{
    QByteArray bytes;
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

TEST(KeyLookupTable, LinesAsStored)
{
    struct Case {
        QByteArray bytes;
        QStringList lines;
    };
    const Case cases[] = {
        {Utf16("a\r\nb\r\n"), {"a", "b"}},
        {Utf16("a\r\n\r\nb"), {"a", "", "b"}},
        {Utf16("a\nb"), {"a", "b"}},
        {Utf16("a\rb\n"), {"a\rb"}},
        {Utf16("a\r\r\n"), {"a\r"}},
        {Utf16("\r\n"), {""}},
        {Utf16(""), {}},
        {Utf16(QStringLiteral("\uFEFFKIA\tRIO")), {QStringLiteral("\uFEFFKIA\tRIO")}},
        {Utf16(QStringLiteral("현대\t소나타")), {QStringLiteral("현대\t소나타")}},
        // A byte left over is no character.
        {Utf16("ab") + QByteArray("c"), {"ab"}},
        {Utf16("a") + QByteArray(1, '\0') + QByteArray(1, '\0') + Utf16("b"), {QStringLiteral("a") + QChar(0) + "b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vm::ReadKeyLookupLines(c.bytes), c.lines) << c.bytes.toHex().toStdString();
    EXPECT_TRUE(vm::LoadKeyLookupTable(QStringLiteral("/nonexistent/keydata2.txt")).isEmpty());
}

TEST(KeyLookupTable, MakersModelsAndYearsSkipWhatTheyHaveSeen)
{
    const QStringList lines = {
        "NIKIA\tX1\t2001\tSILCA:A1",
        "KIA\tRIO\t2005\tSILCA:K1",  // "KIA" is part of "NIKIA": not listed
        "",
        "no tab at all",
        "\tEMPTY MAKER\t2000\tSILCA:E",
        "HONDA\tCIVIC\t2001\tSILCA:H1",
        "HONDA\tCIVIC\t2002\tSILCA:H2",
        "HONDA\tCIVIC\t2001\tJMA:H3",
        "HONDA\tCIVIC TYPE R\t2003\tSILCA:H4",  // "CIVIC" is part of it, the other way round
        "HONDA\tACCORD",                        // no TAB after the model: no model
        "HONDA\tJAZZ\tHONDA\t2004\tSILCA:J1",   // every "HONDA\t" goes before the model is taken
    };
    EXPECT_EQ(vm::LookupMakers(lines), (QStringList{"NIKIA", "HONDA"}));
    EXPECT_EQ(vm::LookupModels(lines, "HONDA"), (QStringList{"CIVIC", "CIVIC TYPE R", "JAZZ"}));
    // "KIA\t" is cut out of "NIKIA\tX1" too.
    EXPECT_EQ(vm::LookupModels(lines, "KIA"), (QStringList{"NIX1", "RIO"}));
    EXPECT_EQ(vm::LookupYears(lines, "HONDA", "CIVIC"), (QStringList{"2001", "2002"}));
    // The year is the field after the model as written in the line.
    EXPECT_EQ(vm::LookupYears(lines, "HONDA", "JAZZ"), (QStringList{"HONDA"}));
    EXPECT_TRUE(vm::LookupYears(lines, "HONDA", "ACCORD").isEmpty());
    EXPECT_TRUE(vm::LookupMakers({}).isEmpty());
}

TEST(KeyLookupTable, BlankCodesOfTheChosenKeyBlankMaker)
{
    const QStringList lines = {
        "AUDI\tA4\t2001\tIGN\tSILCA:HU66,HU66P;JMA:HU-66.P;ILCO:X123\t\t",
        "AUDI\tA4\t2001\tDOOR\tjma:HU-66.D",
        "AUDI\tA4\t2002\tXSILCA:AB1;SILCA:CD2",
        "AUDI\tA6\t\tSILCA:HU66",  // no year
        "AUDI\tA8\t2009\tSILCA",     // a group without a colon
    };
    struct Case {
        const char* model;
        const char* year;
        const char* choice;
        QStringList makers;
        int selected;
        QStringList codes;
    };
    const Case cases[] = {
        {"A4", "2001", "SILCA", {"SILCA", "JMA", "ILCO", "jma"}, 0, {"HU66", "HU66P"}},
        // Stored in lower case, compared in upper case; codes of every line.
        {"A4", "2001", "jma", {"SILCA", "JMA", "ILCO", "jma"}, 1, {"HU-66.P", "HU-66.D"}},
        {"A4", "2001", "KEYLINE", {"SILCA", "JMA", "ILCO", "jma"}, -1, {}},
        // The choice is found inside another maker's name, and SILCA, part
        // of XSILCA, is not listed again.
        {"A4", "2002", "SILCA", {"XSILCA"}, -1, {"AB1"}},
        {"A6", "", "SILCA", {"SILCA"}, 0, {"HU66"}},
        {"A8", "2009", "SILCA", {}, -1, {"SILCA"}},
        {"A4", "1999", "SILCA", {}, -1, {}},
    };
    for (const Case& c : cases) {
        const vm::LookupBlanks b = vm::LookupBlankCodes(lines, "AUDI", c.model, c.year, c.choice);
        EXPECT_EQ(b.makers, c.makers) << c.model << c.year << c.choice;
        EXPECT_EQ(b.selected, c.selected) << c.model << c.year << c.choice;
        EXPECT_EQ(b.codes, c.codes) << c.model << c.year << c.choice;
    }
}

} // namespace
