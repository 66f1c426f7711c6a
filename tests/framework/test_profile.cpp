/*
 * Checks vm::Profile, a settings store opened on a file path, whose section and key names ignore
 * case and whose read calls each supply their own default. Values written through one object are
 * readable at once, and after Sync they are readable through a fresh object on the same file. The
 * General section must be stored and read as '[General]'. A file that spells it '[%General]' must
 * still read as General and be rewritten under the plain name on Sync.
 */
#include "framework/profile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Profile, NamesIgnoreCaseAndDefaultsComeFromTheReadSite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.ini");
    {
        vm::Profile p(path);
        // Each read of the missing key returns the default that call passes, so nothing is
        // remembered from the first read.
        EXPECT_EQ(p.GetInt("MACHINING", "MODEL", 2), 2);
        EXPECT_EQ(p.GetInt("MACHINING", "MODEL", -1), -1);
        p.WriteInt("MACHINING", "MODEL", 3);
        p.WriteString("machining", "port", "COM5:");
        EXPECT_EQ(p.GetInt("Machining", "model", 0), 3);
        EXPECT_EQ(p.GetString("MACHINING", "PORT", ""), "COM5:");
        // Sync writes the file before this object goes away at the end of the block, and the
        // second Profile sees the values only through the file.
        p.Sync();
    }
    vm::Profile again(path);
    EXPECT_EQ(again.GetInt("machining", "Model", 0), 3);
    EXPECT_TRUE(again.Contains("MACHINING", "port"));
    EXPECT_FALSE(again.Contains("MACHINING", "none"));
}

TEST(Profile, IntegersReadByLeadingNumber)
{
    QTemporaryDir dir;
    vm::Profile p(dir.filePath("p.ini"));
    p.WriteString("General", "Count", "12abc");
    // '12abc' reads as 12 and 'x' as 0 rather than the default 5, so a stored value with no
    // leading digits counts as zero.
    EXPECT_EQ(p.GetInt("General", "Count", 0), 12);
    p.WriteString("General", "Count", "x");
    EXPECT_EQ(p.GetInt("General", "Count", 5), 0);
}

namespace {

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Truncate so the handwritten text replaces whatever the path held before.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

TEST(Profile, GeneralIsStoredAndReadUnderItsOwnName)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.ini");
    // As an operator writes it by hand.
    WriteFile(path, "[General]\nLanguage=English\nHalfInc=1\n\n[MACHINING]\nPORT=COM3\n");
    {
        vm::Profile p(path);
        EXPECT_EQ(p.GetString("General", "Language", "unset"), "English");
        EXPECT_EQ(p.GetInt("GENERAL", "halfinc", 0), 1);
        EXPECT_TRUE(p.Contains("General", "HalfInc"));
        EXPECT_EQ(p.GetString("MACHINING", "PORT", ""), "COM3");
        // Keys come back sorted, HalfInc before Language, not in file order.
        EXPECT_EQ(p.Keys("General"), (QStringList{"HalfInc", "Language"}));
        p.WriteInt("General", "EncryptedSD", 1);
        p.Sync();
    }
    const QByteArray text = ReadFile(path);
    EXPECT_TRUE(text.contains("[General]")) << text.toStdString();
    // The saved file must not contain the '%General' spelling anywhere.
    EXPECT_FALSE(text.contains("%General")) << text.toStdString();
    vm::Profile again(path);
    EXPECT_EQ(again.GetInt("General", "EncryptedSD", 0), 1);
    EXPECT_EQ(again.GetString("General", "Language", "unset"), "English");
}

TEST(Profile, AProfileWithTheEscapedGeneralStaysReadableAndMovesOver)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("p.ini");
    WriteFile(path, "[%General]\nLanguage=Chinese\nLanguageCopyExe=1\n\n[MACHINING]\nMODEL=3\n");
    {
        vm::Profile p(path);
        EXPECT_EQ(p.GetString("General", "Language", "unset"), "Chinese");
        EXPECT_EQ(p.GetInt("General", "LanguageCopyExe", 0), 1);
        p.WriteString("General", "Language", "English");
        EXPECT_EQ(p.GetString("General", "Language", "unset"), "English");
        // Rewriting one key must keep the other keys read from the '%General' section.
        EXPECT_EQ(p.GetInt("General", "LanguageCopyExe", 0), 1);
        p.Sync();
    }
    const QByteArray text = ReadFile(path);
    EXPECT_TRUE(text.contains("[General]")) << text.toStdString();
    EXPECT_FALSE(text.contains("%General")) << text.toStdString();
    vm::Profile again(path);
    EXPECT_EQ(again.GetString("General", "Language", "unset"), "English");
    EXPECT_EQ(again.GetInt("General", "LanguageCopyExe", 0), 1);
    // Other sections survive the rewrite unchanged.
    EXPECT_EQ(again.GetInt("MACHINING", "MODEL", 0), 3);
}
