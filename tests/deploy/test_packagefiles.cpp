/*
 * Tests for the deploy helpers that locate package files, read release notes, and write, read and
 * act on entry lists. Path helpers are checked against a temporary program folder. Release notes
 * and entry lists are written as raw UTF-16 bytes with the local Utf16 helper and read back. The
 * last tests build a small tree with a link leading outside it, and check that DeleteListedFiles
 * removes only listed files inside the root and stops when its callback says so.
 */
#include "deploy/entrylist.h"
#include "deploy/packagepaths.h"
#include "deploy/releasenotes.h"

#include "ziptools.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vm;
using ziptest::ReadFile;
using ziptest::WriteFile;

namespace {

// Copies the string's UTF-16 code units as raw bytes in host order, two bytes per unit, so "ab"
// becomes four bytes. The writer test compares against this, so it expects little-endian output on
// a little-endian host.
QByteArray Utf16(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

} // namespace

TEST(PackagePaths, PackageFilesSitInTheUpdateFolderFoundWithoutRegardToCase)
{
    QTemporaryDir dir;
    const QString program = dir.path() + u'/';
    // Before any update folder exists, the expected result is the lower-case "update/" under the
    // program folder.
    EXPECT_EQ(UpdateFolderOf(program), program + "update/");
    // The folder is created as "Update", so the next lookup has to find it whatever its case and
    // return its real spelling.
    ASSERT_TRUE(QDir(program).mkdir("Update"));
    const QString update = UpdateFolderOf(program);
    EXPECT_EQ(update, program + "Update/");
    // The notes file exists only in this mixed case, and PackageNotesPath is expected to return
    // that spelling. The other names have no file on disk and come back in plain lower case.
    ASSERT_TRUE(WriteFile(update + "SDM_Update.NFO", "x"));

    EXPECT_EQ(PackageArchivePath(update, Package::Desktop), update + "vm_update.lcf");
    EXPECT_EQ(PackageEntryListPath(update, Package::Handheld), update + "tolvik_update.old");
    EXPECT_EQ(PackageNotesPath(update, Package::SdCard), update + "SDM_Update.NFO");
    EXPECT_EQ(UpdateIniPath(update), update + "update.ini");
    EXPECT_EQ(ServerUpdateIniPath(update), update + "server_update.ini");
    EXPECT_EQ(KeyDataArchivePath(program), program + "tolvik.lcf");
}

TEST(ReleaseNotes, ReadAsUtf16UpToTheFirstZeroKeepingAByteOrderMark)
{
    QTemporaryDir dir;
    const QString notes = dir.filePath("n.nfo");
    // The byte order mark stays in the text, and the two zero bytes end it, so "tail" after them
    // must not appear.
    ASSERT_TRUE(WriteFile(notes, Utf16(QStringLiteral("\uFEFF新版本 5.56\r\nFixes")) + QByteArray("\0\0tail", 6)));
    EXPECT_EQ(ReadReleaseNotes(notes), QStringLiteral("\uFEFF新版本 5.56\r\nFixes"));

    // A missing file and an empty file both give an empty string.
    EXPECT_EQ(ReadReleaseNotes(dir.filePath("missing.nfo")), QString());
    ASSERT_TRUE(WriteFile(notes, ""));
    EXPECT_EQ(ReadReleaseNotes(notes), QString());
}

TEST(ReleaseNotes, AnOddLastByteIsHalfACharacterAndDropped)
{
    QTemporaryDir dir;
    const QString notes = dir.filePath("n.nfo");
    // Two UTF-16 units plus one byte make five bytes, and only the first four form characters.
    ASSERT_TRUE(WriteFile(notes, Utf16(QStringLiteral("ab")) + "c"));
    EXPECT_EQ(ReadReleaseNotes(notes), QStringLiteral("ab"));
    // A single byte is less than one unit, so nothing is read.
    ASSERT_TRUE(WriteFile(notes, "c"));
    EXPECT_EQ(ReadReleaseNotes(notes), QString());
}

TEST(ReleaseNotes, AreReadUpToTheirCapWhateverTheFilesSize)
{
    QTemporaryDir dir;
    const QString notes = dir.filePath("n.nfo");
    // 3 Mi characters make 6 MiB. The result must be exactly kMaxReleaseNotesBytes / 2 characters,
    // so reading stops at the byte cap.
    ASSERT_TRUE(WriteFile(notes, Utf16(QString(3 * 1024 * 1024, u'x'))));
    EXPECT_EQ(ReadReleaseNotes(notes), QString(kMaxReleaseNotesBytes / 2, u'x'));
}

TEST(EntryList, WrittenAsUtf16LittleEndianLinesWithLineFeedsOnly)
{
    QTemporaryDir dir;
    const QString list = dir.filePath("p.old");
    {
        EntryListWriter writer;
        ASSERT_TRUE(writer.Create(list));
        writer.Append("model/Arvena/AV21.vif");
        writer.Append(QStringLiteral("모델/키.vif"));
        EXPECT_TRUE(writer.Close());
    }
    // Each name ends in a single line feed with no carriage return, and non-ASCII names keep their
    // UTF-16 units.
    EXPECT_EQ(ReadFile(list), Utf16(QStringLiteral("model/Arvena/AV21.vif\n모델/키.vif\n")));
    EXPECT_EQ(ReadEntryList(list), (QStringList{"model/Arvena/AV21.vif", QStringLiteral("모델/키.vif")}));
}

TEST(EntryList, TheOldListStaysWholeUntilTheNewOneIsClosed)
{
    QTemporaryDir dir;
    const QString list = dir.filePath("p.old");
    ASSERT_TRUE(WriteFile(list, Utf16("old/a\n")));
    {
        EntryListWriter writer;
        // Create must not truncate the existing list: reading it right after still gives the old
        // name.
        ASSERT_TRUE(writer.Create(list));
        writer.Append("new/a");
        EXPECT_EQ(ReadEntryList(list), QStringList{"old/a"});
        // A run that ends without closing its list (cancelled) still leaves
        // the names written until then.
    }
    // Destroying the writer without Close has put the new list in place of the old one.
    EXPECT_EQ(ReadEntryList(list), QStringList{"new/a"});

    EntryListWriter none;
    // A folder that does not exist makes Create fail. The writer then stays closed, Append must
    // still be callable, and Close reports false.
    EXPECT_FALSE(none.Create(dir.filePath("no/such/folder/p.old")));
    EXPECT_FALSE(none.IsOpen());
    none.Append("x"); // the run goes on without a list
    EXPECT_FALSE(none.Close());
}

TEST(EntryList, LinesEndAtLineFeedCarriageReturnLineFeedOrTheEnd)
{
    QTemporaryDir dir;
    const QString list = dir.filePath("p.old");
    struct Case {
        QString text;
        QStringList lines;
    };
    // "\n" and "\r\n" end a line, but a lone "\r" stays inside it. A final line feed adds no empty
    // line, while a blank line between two CRLFs gives "". A leading byte order mark stays in the
    // first name.
    const Case cases[] = {
        {"a\nb\r\nc", {"a", "b", "c"}},
        {"a\r\n\r\nb\n", {"a", "", "b"}},
        {"a\rb\n", {"a\rb"}},
        {QStringLiteral("\uFEFFmodel/a.vif\n"), {QStringLiteral("\uFEFFmodel/a.vif")}},
        {"", {}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFile(list, Utf16(c.text)));
        EXPECT_EQ(ReadEntryList(list), c.lines) << c.text.toStdString();
    }
    // The odd byte after "ab\n" is half a unit and is dropped, so no line "c" appears.
    ASSERT_TRUE(WriteFile(list, Utf16("ab\n") + "c"));
    EXPECT_EQ(ReadEntryList(list), QStringList{"ab"});
    EXPECT_EQ(ReadEntryList(dir.filePath("missing.old")), QStringList());
}

TEST(EntryList, OnlyLinesInsideTheRootNameATarget)
{
    const QString root = "/card/";
    // Relative names are joined to the root. The second case shows that a root without a trailing
    // slash gains one and that backslashes become slashes.
    EXPECT_EQ(EntryListTarget(root, "model/a.vif"), std::optional<QString>("/card/model/a.vif"));
    EXPECT_EQ(EntryListTarget("/card", "model\\sub\\a.vif"), std::optional<QString>("/card/model/sub/a.vif"));
    // ".." inside a component is allowed; only a whole ".." component is refused.
    EXPECT_EQ(EntryListTarget(root, "a..b/c..vif"), std::optional<QString>("/card/a..b/c..vif"));
    // Refused: ".." components with either separator, absolute paths, drive-letter forms with or
    // without a separator, double-slash network paths, empty or "." lines, and a bare separator.
    for (const QString line : {"model/../../x.vif", "/x", "\\x", "C:x", "c:\\x", "..", "a/..\\b", "a\\..", "", ".", "./", "/",
                               "//server/share"})
        EXPECT_EQ(EntryListTarget(root, line), std::nullopt) << line.toStdString();
}

TEST(EntryList, DeletingTouchesOnlyListedFilesInsideTheRoot)
{
    QTemporaryDir dir;
    const QString root = dir.filePath("root") + u'/';
    const QString outside = dir.filePath("outside") + u'/';
    for (const QString f : {"model/a.vif", "model/b.vif", "Model2/c.vif", "keep.txt"})
        ASSERT_TRUE(QDir().mkpath(QFileInfo(root + f).path()) && WriteFile(root + f, "k"));
    ASSERT_TRUE(QDir().mkpath(outside) && WriteFile(outside + "x.vif", "x"));
    ASSERT_TRUE(QDir().mkpath(root + "folder"));
    // A symbolic link inside the root whose target lies outside it.
    ASSERT_TRUE(QFile::link(outside, root + "link"));

    const QString list = dir.filePath("p.old");
    // One plain name sits among escapes through "..", an absolute path, a drive form, a path
    // through the link, folder names, a differently cased backslash name and a missing file.
    ASSERT_TRUE(WriteFile(list, Utf16("model/a.vif\n"
                                      "model/../../outside/x.vif\n"
                                      "/" + outside + "x.vif\n"
                                      "C:x.vif\n"
                                      "link/x.vif\n"
                                      "folder/\n"
                                      "folder\n"
                                      "model2\\C.VIF\n"
                                      "missing/file\n")));
    DeleteListedFiles(root, list);

    // model/a.vif is gone, and so is Model2/c.vif, matched despite different case and a backslash.
    // Folders, the link and unlisted files remain, and emptied folders are not removed.
    EXPECT_EQ(ziptest::Tree(root), (QStringList{"Model2/", "folder/", "keep.txt", "link", "model/", "model/b.vif"}));
    // The file outside the root is untouched, whether it was named through "..", an absolute path
    // or the link.
    EXPECT_EQ(ReadFile(outside + "x.vif"), "x");
}

TEST(EntryList, DeletingStopsWhenAskedBetweenLines)
{
    QTemporaryDir dir;
    const QString root = dir.path() + u'/';
    for (const QString f : {"a", "b", "c"})
        ASSERT_TRUE(WriteFile(root + f, "k"));
    ASSERT_TRUE(WriteFile(root + "p.old", Utf16("a\nb\nc\n")));
    int asked = 0;
    // The callback runs after each line is handled. a is deleted and the first call returns true;
    // b is deleted and the second call returns false, so c stays.
    DeleteListedFiles(root, root + "p.old", [&] { return ++asked < 2; });
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(ziptest::Tree(root), (QStringList{"c", "p.old"}));
}
