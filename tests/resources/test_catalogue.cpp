// Reading a language catalogue: lines, keys, escapes, notes and the faults a
// translator's slip makes.
#include "resources/languages/catalogue.h"

#include <gtest/gtest.h>

using vm::TextKey;
using vm::TextKind;
using vm::res::Catalogue;

TEST(Catalogue, ReadsTextsTermsAndNotes)
{
    // Lines are tab-separated; comments and blank lines are skipped but still counted. A term line
    // holds a name, sources split by " | ", and forms; an entry holds set, kind, resource, item,
    // source, English, translation and an optional note.
    const Catalogue c = vm::res::ParseCatalogue(QStringLiteral(
        "# a comment\r\n"
        "\n"
        "term\tcutter\t刀具 | cutter\tfreze\n"
        "desktop\tstring\t185\t\t 即将删除.\\n你确定吗?\t will be deleted.\\nAre you sure?\t silinecek.\\nEmin misiniz?\n"
        "desktop\tdialog\t131\tcaption\tVelmor 5\tVelmor 5\tVelmor 5\tfixed\n"
        "desktop\tdialog\t100\t-1#3\tVer.: 5.56\tVer.: 5.56\tSürüm: 5.56\tno longer fixed\n"
        "handheld\tmenu\t231\tpopup#3\t   [Filter]   \t   [Filter]   \t   [Filtre]   \n"
        "desktop\tmenu\t231\t32867#2\t串列埠(COM)设定...\tSerial port (COM) settings...\tSeri port (COM) ayarı...\twithout cutter, clamp; short\n"
        "desktop\tstring\t181\t\ta\\tb\\\\c\\r\\n\t\t\n"));
    EXPECT_TRUE(c.errors.isEmpty()) << c.errors.join(u'\n').toStdString();
    ASSERT_EQ(c.glossary.size(), 1u);
    EXPECT_EQ(c.glossary[0].name, "cutter");
    EXPECT_EQ(c.glossary[0].sources, (QStringList{"刀具", "cutter"}));
    EXPECT_EQ(c.glossary[0].forms, QStringList{"freze"});
    EXPECT_EQ(c.glossary[0].line, 3);

    ASSERT_EQ(c.entries.size(), 6u);
    EXPECT_EQ(c.entries[0].set, "desktop");
    // An empty item column reads as item 0, and a key with no "#n" gets occurrence 1.
    EXPECT_EQ(c.entries[0].key, (TextKey{TextKind::String, 185, 0, 1}));
    EXPECT_EQ(c.entries[0].source, QStringLiteral(" 即将删除.\n你确定吗?"));
    EXPECT_EQ(c.entries[0].english, " will be deleted.\nAre you sure?");
    EXPECT_EQ(c.entries[0].translation, " silinecek.\nEmin misiniz?"); // spaces kept
    // A note of "fixed" keeps the text as it is; "no longer fixed" does not.
    EXPECT_TRUE(c.entries[1].KeptAsItIs());
    EXPECT_FALSE(c.entries[2].KeptAsItIs());
    EXPECT_EQ(c.entries[1].key, (TextKey{TextKind::Caption, 131, 0, 1}));
    EXPECT_EQ(c.entries[2].key, (TextKey{TextKind::Control, 100, -1, 3}));
    // "popup#3" reads as a menu item with item 0 and occurrence 3.
    EXPECT_EQ(c.entries[3].key, (TextKey{TextKind::MenuItem, 231, 0, 3}));
    EXPECT_EQ(c.entries[3].translation, "   [Filtre]   ");
    EXPECT_EQ(c.entries[4].key, (TextKey{TextKind::MenuItem, 231, 32867, 2}));
    // The note "without cutter, clamp; short" omits the comma-separated words after "without" up
    // to the semicolon, so "short" is not omitted.
    EXPECT_TRUE(c.entries[4].Omits("cutter"));
    EXPECT_FALSE(c.entries[4].KeptAsItIs());
    EXPECT_TRUE(c.entries[4].Omits("clamp"));
    EXPECT_FALSE(c.entries[4].Omits("short"));
    EXPECT_FALSE(c.entries[3].Omits("cutter"));
    // The escapes \t, \\, \r and \n are decoded in every text column.
    EXPECT_EQ(c.entries[5].source, "a\tb\\c\r\n");
    EXPECT_EQ(c.entries[5].translation, ""); // untranslated, not a fault of reading
    EXPECT_EQ(c.entries[5].line, 9);
}

TEST(Catalogue, KeysAndTextsWriteBackAsTheyRead)
{
    // The keys cover a string, a caption, a control, a negative control id with occurrence 8, a
    // popup, a popup with an occurrence, and a menu command with one.
    const TextKey keys[] = {{TextKind::String, 249, 0, 1},    {TextKind::Caption, 343, 0, 1},
                            {TextKind::Control, 131, 1142, 1}, {TextKind::Control, 143, -1, 8},
                            {TextKind::MenuItem, 128, 0, 1},   {TextKind::MenuItem, 231, 0, 4},
                            {TextKind::MenuItem, 231, 32867, 2}};
    for (const TextKey& key : keys) {
        // CatalogueLine escapes the newline, tab, backslash and CR, so each line parses back to a
        // single entry with the same key and texts.
        const QString line = vm::res::CatalogueLine("desktop", key, "a\nb\t\\", "e\tf", "c\r\nd");
        const Catalogue c = vm::res::ParseCatalogue(line);
        ASSERT_TRUE(c.errors.isEmpty()) << line.toStdString();
        ASSERT_EQ(c.entries.size(), 1u);
        EXPECT_EQ(c.entries[0].key, key) << line.toStdString();
        EXPECT_EQ(c.entries[0].source, "a\nb\t\\");
        EXPECT_EQ(c.entries[0].english, "e\tf");
        EXPECT_EQ(c.entries[0].translation, "c\r\nd");
    }
}

TEST(Catalogue, FaultyLinesAreNamedWithTheirNumbers)
{
    const Catalogue c = vm::res::ParseCatalogue(QStringLiteral(
        "desktop\tdialog\t131\t1142\tone\teins\n"         // a column short (no English)
        "desktop\tdialog\tabc\t1142\tone\tone\teins\n"         // no number
        "desktop\tdialog\t131\tpopup\tone\tone\teins\n"        // a popup in a dialog
        "desktop\tmenu\t128\t0\tone\tone\teins\n"              // a popup is "popup", not 0
        "desktop\tstring\t129\tcaption\tone\tone\teins\n"      // a string has no item
        "desktop\tdialog\t131\t1142#0\tone\tone\teins\n"       // occurrences count from 1
        "desktop\tbutton\t131\t1142\tone\tone\teins\n"         // no such kind
        "term\tclamp\t夹具\n"                             // a term short
        "desktop\tdialog\t131\t1142\tone\tone\teins\n"
        "desktop\tdialog\t131\t1142\tone\tone\tuno\n"));       // the same text twice
    EXPECT_EQ(c.entries.size(), 1u);
    QStringList lines;
    for (const QString& e : c.errors)
        lines.push_back(e.section(u':', 0, 0));
    EXPECT_EQ(lines, (QStringList{"line 1", "line 2", "line 3", "line 4", "line 5", "line 6", "line 7", "line 8",
                                  "line 10"}));
    EXPECT_TRUE(c.errors.last().contains("line 9"));
}
