/*
 * Tests RegisterShellFileType, which writes a shared-mime-info package and a desktop entry under a
 * given data folder. Also tests DesktopExecQuote, which quotes the program path for the entry's
 * Exec line.
 */
#include "platform/shellfiletype.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Read(const QString& path)
{
    QFile f(path);
    // A missing file reads as empty, so the contains checks fail instead of the test erroring.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST(ShellFileType, WritesTheMimeTypeAndTheDesktopEntry)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    vm::ShellFileType type;
    type.extension = ".vif";
    type.mimeType = "application/x-velmor-key";
    // The ampersand and angle brackets check XML escaping in the MIME package.
    type.description = "Velmor 5 Files & <keys>";
    type.desktopId = "velmor5";
    type.name = "Velmor 5";
    type.comment = "Velmor5.Document";
    // The space in the path must survive inside the quotes of the Exec line.
    type.program = "/opt/velmor 5/velmor5";
    ASSERT_TRUE(vm::RegisterShellFileType(type, tmp.path(), false));

    // The package is named from the MIME type with its slash turned into a dash.
    const QString mime = Read(tmp.path() + "/mime/packages/application-x-velmor-key.xml");
    EXPECT_TRUE(mime.contains("<mime-type type=\"application/x-velmor-key\">"));
    EXPECT_TRUE(mime.contains("<glob pattern=\"*.vif\"/>"));
    EXPECT_TRUE(mime.contains("<comment>Velmor 5 Files &amp; &lt;keys&gt;</comment>"));

    const QString entry = Read(tmp.path() + "/applications/velmor5.desktop");
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/velmor 5/velmor5\" %f\n"));
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-velmor-key;\n"));
    EXPECT_TRUE(entry.contains("\nName=Velmor 5\n"));

    // Written again at the next start, with the program's new place.
    type.program = "/usr/local/bin/velmor5";
    // Registering again overwrites both files rather than failing because they exist.
    ASSERT_TRUE(vm::RegisterShellFileType(type, tmp.path(), false));
    EXPECT_TRUE(Read(tmp.path() + "/applications/velmor5.desktop").contains("Exec=\"/usr/local/bin/velmor5\" %f"));
}

TEST(ShellFileType, ExecQuotingEscapesWhatTheEntryReserves)
{
    struct Case {
        const char* program;
        const char* quoted;
    };
    const Case cases[] = {
        {"/usr/bin/velmor5", R"("/usr/bin/velmor5")"},
        {"/a b/velmor5", R"("/a b/velmor5")"},
        {R"(/a"b/v)", R"("/a\\"b/v")"},
        {"/a$b/`v`", R"("/a\\$b/\\`v\\`")"},
        {R"(/a\b)", R"("/a\\\\b")"},
        {"/100%/v", R"("/100%%/v")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vm::DesktopExecQuote(QString::fromUtf8(c.program)), QString::fromUtf8(c.quoted)) << c.program;
}

TEST(ShellFileType, ReportsAFolderItCannotWrite)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QFile blocker(tmp.path() + "/data");
    // A file where the data folder should be means no folder can be made under it, so registration
    // must report failure.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    // The fields in declaration order: extension, MIME type, description, desktop id, name,
    // comment, program.
    vm::ShellFileType type{".vif", "application/x-velmor-key", "Velmor 5 Files", "velmor5", "Velmor 5", "", "/v"};
    EXPECT_FALSE(vm::RegisterShellFileType(type, tmp.path() + "/data", false));
}
