#include "platform/programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ProgramFolder, IsTheProgramsFolderWithItsSlash)
{
    const QString folder = vm::ProgramFolder();
    EXPECT_TRUE(folder.endsWith(u'/'));
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_EQ(GetUpdateFolder(), folder + "update/");
}

TEST(ProgramFolder, NamesBesideItAreFoundWithoutRegardToCase)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString root = tmp.path() + u'/';
    ASSERT_TRUE(QDir(root).mkpath("Update"));
    ASSERT_TRUE(QDir(root).mkpath("Movie"));
    QFile page(root + "Movie/Movie.HTML");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();

    vm::ProgramFolderScope scope(tmp.path());
    EXPECT_EQ(vm::ProgramFolder(), root);
    EXPECT_EQ(GetUpdateFolder(), root + "Update/");
    EXPECT_EQ(vm::ProgramFile("movie/movie.html"), root + "Movie/Movie.HTML");
    // What is not there keeps the spelling asked for.
    EXPECT_EQ(vm::ProgramFile("products/products.htm"), root + "products/products.htm");
    EXPECT_EQ(vm::FindEntryNoCase(root, "MOVIE"), "Movie");
    EXPECT_EQ(vm::FindEntryNoCase(root, "model"), "");
}

// A language build lying in "language/<code>/" of a program folder belongs
// to that folder, however it was started; any other program's folder is
// its own.
TEST(ProgramFolder, ALanguageBuildBelongsToTheFolderItsLanguageFolderLiesIn)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString root = tmp.path() + u'/';
    const auto file = [&](const QString& relative) {
        QDir().mkpath(QFileInfo(root + relative).path());
        QFile f(root + relative);
        return f.open(QIODevice::WriteOnly);
    };
    for (const char* made : {"inst/velmor5", "inst/language/de/velmor5", "inst/Language/TR/velmor5",
                             "inst/tools/de/velmor5", "inst/language/velmor5", "lone/language/de/velmor5",
                             "odd/velmor5/x", "odd/language/de/velmor5", "upper/VELMOR5", "upper/language/jp/velmor5"})
        ASSERT_TRUE(file(QLatin1String(made))) << made;
    const struct {
        const char* program;
        const char* folder;
    } cases[] = {
        {"inst/velmor5", "inst/"},
        {"inst/language/de/velmor5", "inst/"},
        {"inst/Language/TR/velmor5", "inst/"},       // any case
        {"upper/language/jp/velmor5", "upper/"},     // the base found without regard to case
        {"inst/tools/de/velmor5", "inst/tools/de/"}, // not a language folder
        {"inst/language/velmor5", "inst/language/"}, // not in a code's folder
        {"lone/language/de/velmor5", "lone/language/de/"}, // no program beside "language"
        {"odd/language/de/velmor5", "odd/language/de/"},   // a folder of that name is no program
    };
    for (const auto& c : cases)
        EXPECT_EQ(vm::ProgramFolderOf(root + c.program), root + c.folder) << c.program;
}
