#include "platform/programfolder.h"

#include <QDir>
#include <QFile>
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
