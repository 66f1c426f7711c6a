/*
 * Checks FindIniValue on in-memory text and ReadIniString on a real file. Section and key names
 * must match exactly, case and spaces included, and only the first section of a repeated name is
 * searched. The file reader's return value is the length of the value it stores, truncated to the
 * buffer size, with the default used when the key or the file is missing.
 */
#include "machine/jobs/readinistring.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vm;

TEST(ReadIniString, FindsValuesAsTheHandheldReaderDoes)
{
    const QString text = QStringLiteral(
        "; materials\n"
        "[Brass]\n"
        "Pitch=0.75\n"
        "Speed=3\n"
        "\n"
        "; steel is slower\n"
        "[Steel]\n"
        "Pitch =0.5\n"
        "pitch=0.25\n"
        "Speed\n"
        "Speed=1\n"
        "[ Soft ]\n"
        "Pitch=1.0\n"
        "[Brass]\n"
        "Extra=x\n"
        "[Last]\n"
        "Pitch=0.6");
    // In [Steel], "Pitch =0.5" defines the key "Pitch " with a trailing space and "pitch=0.25"
    // differs in case, so "Pitch" itself is never found.
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Brass", "Pitch", "0.75"},
        {"Brass", "Speed", "3"},
        {"Steel", "Pitch", "dflt"},  // "Pitch " is another key; "pitch" too
        {"Steel", "pitch", "0.25"},
        {"Steel", "Speed", "1"},      // a line without "=" is skipped
        {"Soft", "Pitch", "dflt"},    // spaces count in the section name
        {" Soft ", "Pitch", "1.0"},
        {"Brass", "Extra", "dflt"},   // the first section of the name is the one searched
        {"brass", "Pitch", "dflt"},   // case counts
        {"Last", "Pitch", "0.6"},     // a value at the end without a line break
        {"None", "Pitch", "dflt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindIniValue(text, c.section, c.key, "dflt"), c.expected) << c.section << "/" << c.key;
}

TEST(ReadIniString, ReadsTheFileCutsToTheBufferAndFallsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("mat.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Brass]\r\nPitch=0.75\r\nName=\xbb\xc6\xcd\xad\r\n"); // GBK 黄铜
    f.close();

    QString value;
    // The return value is the stored length: "0.75" gives 4, with the CR of the CRLF ending
    // stripped. The GBK name gives 2 characters.
    EXPECT_EQ(ReadIniString("Brass", "Pitch", "0.5", value, 64, path), 4);
    EXPECT_EQ(value, "0.75") << "no carriage return left";
    EXPECT_EQ(ReadIniString("Brass", "Name", "", value, 64, path), 2);
    EXPECT_EQ(value, QString::fromUtf8("黄铜"));
    // A buffer of n keeps at most n-1 characters. Size 3 gives "0.", size 4 cuts the default to
    // "def", and size 0 gives "" and 0.
    EXPECT_EQ(ReadIniString("Brass", "Pitch", "0.5", value, 3, path), 2);
    EXPECT_EQ(value, "0.");
    EXPECT_EQ(ReadIniString("Brass", "Speed", "default", value, 4, path), 3);
    EXPECT_EQ(value, "def");
    EXPECT_EQ(ReadIniString("Brass", "Pitch", "0.5", value, 0, path), 0);
    EXPECT_EQ(value, "");
    // A missing file falls back to the default: "0.5", length 3.
    EXPECT_EQ(ReadIniString("Brass", "Pitch", "0.5", value, 64, dir.filePath("missing.ini")), 3);
    EXPECT_EQ(value, "0.5");
}
