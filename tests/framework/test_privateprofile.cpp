/*
 * Checks the INI reader and writer against a fixture file written fresh into a temporary directory
 * before each test. Reads go through a PrivateProfileFile object or through the free Get helpers,
 * which take the path on every call. Writes and deletes go only through the free helpers, and the
 * tests compare the resulting bytes with the fixture. The expected rules are that section and key
 * names match regardless of case, values are trimmed and lose one matched pair of quotes, only the
 * first of two same-named sections counts, and a file keeps its encoding and line ends across a
 * write.
 */
#include "framework/privateprofile.h"
#include "platform/ansicodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vm;

namespace {

// Fails the calling test through ASSERT_TRUE if the file cannot be opened; ASSERT only returns
// from this void helper, so the caller keeps running.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, so a missing file simply compares
    // unequal to any non-empty expectation.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// CRLF fixture with a comment line, quoted and unquoted values, numbers in several forms, an empty
// value, a comment that contains '=', and a repeated [Server] section whose later URL the reader
// must ignore.
const char kUpdateIni[] = "; update bookkeeping\r\n"
                          "[Server]\r\n"
                          "URL = http://example.invalid/updates/ \r\n"
                          "File1=vm_update.lcf\r\n"
                          "\r\n"
                          "[program]\r\n"
                          "Exe=\"velmor5.exe\"\r\n"
                          "Title='Velmor 5'\r\n"
                          "Date=\"half\r\n"
                          "Count=  12abc\r\n"
                          "Hex=0x1F\r\n"
                          "Negative=-3\r\n"
                          "Empty=\r\n"
                          "; a comment = not a key\r\n"
                          "\r\n"
                          "[Server]\r\n"
                          "URL=second section is ignored\r\n";

} // namespace

class PrivateProfile : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath("update.ini");
        // Each test gets its own QTemporaryDir, so writes made in one test never reach another.
        WriteBytes(path, kUpdateIni);
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(PrivateProfile, ReadsWithTheSystemsRules)
{
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    // Rows expecting '(default)' must fall back because the key or section is absent or the line
    // is a comment.
    const Case cases[] = {
        {"server", "url", "http://example.invalid/updates/"}, // names ignore case, value trimmed
        {"Program", "EXE", "velmor5.exe"},                     // one pair of quotes dropped
        {"Program", "Title", "Velmor 5"},
        {"Program", "Date", "\"half"},                         // unmatched quote kept
        {"Program", "Empty", ""},
        {"Program", "; a comment", "(default)"},
        {"Program", "Missing", "(default)"},
        {"Nowhere", "URL", "(default)"},
    };
    PrivateProfileFile f(path);
    for (const Case& c : cases)
        EXPECT_EQ(f.GetString(c.section, c.key, "(default)"), QString::fromUtf8(c.expected)) << c.key;
    EXPECT_EQ(f.GetString("Program", "Missing", "dflt  "), "dflt"); // trailing blanks of the default go
    // GetInt reads the leading number: '  12abc' gives 12, '0x1F' gives 31 and '-3' gives -3. Text
    // with no leading digits, such as 'Velmor 5', gives 0, while an empty or missing value gives
    // the default.
    EXPECT_EQ(f.GetInt("Program", "Count", 5), 12);
    EXPECT_EQ(f.GetInt("Program", "Hex", 5), 31);
    EXPECT_EQ(f.GetInt("Program", "Negative", 5), -3);
    EXPECT_EQ(f.GetInt("Program", "Title", 5), 0);
    EXPECT_EQ(f.GetInt("Program", "Empty", 5), 5);
    EXPECT_EQ(f.GetInt("Program", "Missing", 5), 5);
    // Sections keep file order and the spelling they first appear with, and the repeated [Server]
    // is listed once.
    EXPECT_EQ(f.Sections(), (QStringList{"Server", "program"}));
    // Keys come back in file order, and the comment line holding '=' is not among them.
    EXPECT_EQ(f.Keys("PROGRAM"), (QStringList{"Exe", "Title", "Date", "Count", "Hex", "Negative", "Empty"}));
    EXPECT_EQ(GetPrivateProfileString("Server", "File1", "", path), "vm_update.lcf");
}

TEST_F(PrivateProfile, AWriteChangesOnlyItsOwnLine)
{
    // The name's case differs from the file's 'Date', yet that line is replaced in place under the
    // file's spelling. A new key goes after the section's last line, comment included, and a new
    // section is appended after a blank line.
    ASSERT_TRUE(WritePrivateProfileString("PROGRAM", "date", "2012-11-05", path));
    ASSERT_TRUE(WritePrivateProfileString("program", "New", "1", path));
    ASSERT_TRUE(WritePrivateProfileString("Mobile", "Title", "Tolvik5", path));
    QByteArray expected(kUpdateIni);
    expected.replace("Date=\"half\r\n", "Date=2012-11-05\r\n");
    expected.replace("not a key\r\n", "not a key\r\nNew=1\r\n"); // after the section's last line
    expected.append("\r\n[Mobile]\r\nTitle=Tolvik5\r\n");
    EXPECT_EQ(ReadBytes(path), expected);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"update.ini"});
}

TEST_F(PrivateProfile, DeletingKeysAndSections)
{
    ASSERT_TRUE(DeletePrivateProfileKey("Server", "File1", path));
    // Removing [program] takes its header and every line below it up to the next section. The
    // leading comment, the first [Server] and the whole second [Server] stay.
    ASSERT_TRUE(DeletePrivateProfileSection("program", path));
    const QByteArray bytes = ReadBytes(path);
    EXPECT_FALSE(bytes.contains("File1"));
    EXPECT_FALSE(bytes.contains("[program]"));
    EXPECT_FALSE(bytes.contains("Exe="));
    EXPECT_TRUE(bytes.startsWith("; update bookkeeping\r\n[Server]\r\nURL = http"));
    EXPECT_TRUE(bytes.endsWith("[Server]\r\nURL=second section is ignored\r\n"));
}

TEST_F(PrivateProfile, AMissingFileReadsEmptyAndIsCreatedOnWrite)
{
    const QString fresh = dir.filePath("mat.ini");
    // Reading a file that does not exist returns the default, and the first write creates the file
    // with CRLF line ends and no leading blank line.
    EXPECT_EQ(GetPrivateProfileString("A", "B", "x", fresh), "x");
    EXPECT_EQ(GetPrivateProfileInt("A", "B", 9, fresh), 9);
    ASSERT_TRUE(WritePrivateProfileString("A", "B", "c", fresh));
    EXPECT_EQ(ReadBytes(fresh), QByteArray("[A]\r\nB=c\r\n"));
}

TEST_F(PrivateProfile, TextKeepsItsEncodingAndLineEnds)
{
    // ANSI code page (GBK by default), LF line ends.
    const QString ansi = dir.filePath("ansi.ini");
    // Encode produces ANSI code-page bytes, so the lookup of '材料' succeeds only if the reader
    // decodes those bytes the same way.
    WriteBytes(ansi, AnsiCodec::Encode(QStringLiteral("[材料]\nName=铝\n")));
    EXPECT_EQ(GetPrivateProfileString("材料", "name", "", ansi), QStringLiteral("铝"));
    ASSERT_TRUE(WritePrivateProfileString("材料", "Other", QStringLiteral("铜"), ansi));
    // The added line ends in LF like the rest of the file, not CRLF.
    EXPECT_EQ(ReadBytes(ansi), AnsiCodec::Encode(QStringLiteral("[材料]\nName=铝\nOther=铜\n")));

    // UTF-16 with its byte-order mark stays UTF-16.
    const QString wide = dir.filePath("wide.ini");
    const QString text = QStringLiteral("[Sync]\r\nWMDC=wmdc_setup.exe\r\n");
    // FF FE is the little-endian UTF-16 byte-order mark; the text after it is copied straight from
    // QString::utf16.
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    WriteBytes(wide, bytes);
    EXPECT_EQ(GetPrivateProfileString("sync", "wmdc", "", wide), "wmdc_setup.exe");
    ASSERT_TRUE(WritePrivateProfileString("Sync", "ActiveSync", "as.msi", wide));
    const QString more = text + QStringLiteral("ActiveSync=as.msi\r\n");
    QByteArray expected("\xFF\xFE", 2);
    expected.append(reinterpret_cast<const char*>(more.utf16()), more.size() * 2);
    // After the write the file still starts with the mark and holds UTF-16 with CRLF, one line
    // longer.
    EXPECT_EQ(ReadBytes(wide), expected);
}
