#include "platform/installationpaths.h"

#include "platform/programfolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Paths below the installation are glued to its folders without a check, so
// each must end in "/" however the folder was named, and the update folder
// is the one that is there, whatever its case.
TEST(InstallationPaths, EachFolderEndsInASlashAndTheUpdateFolderIsTheOneThere)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString root = tmp.path() + u'/';
    ASSERT_TRUE(QDir(root).mkpath("upper/Update"));
    ASSERT_TRUE(QDir(root).mkpath("fresh"));
    struct Case {
        QString given;
        QString program;
        QString updateName;
    };
    const Case cases[] = {
        {root + "upper", root + "upper/", "Update"},
        {root + "upper/", root + "upper/", "Update"},
        {root + "fresh", root + "fresh/", "update"},
    };
    for (const Case& c : cases) {
        const vm::InstallationPaths paths(c.given);
        EXPECT_EQ(paths.ProgramFolder(), c.program) << c.given.toStdString();
        EXPECT_EQ(paths.UpdateFolderName(), c.updateName) << c.given.toStdString();
        EXPECT_EQ(paths.UpdateFolder(), c.program + c.updateName + u'/') << c.given.toStdString();
    }

    vm::ProgramFolderScope scope(root + "upper");
    EXPECT_EQ(vm::InstallationPaths::OfRunningProgram().UpdateFolder(), root + "upper/Update/");
}
