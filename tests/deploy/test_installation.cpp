// The lock of an installation and whether its user can write it: an
// installation the user cannot write still coordinates with whoever updates
// it, and never reads as one another updater holds.
#include "deploy/installation.h"

#include "scratchvolume.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using vm::InstallationLock;

TEST(InstallationLock, AnInstallationItsUserCannotWriteIsLockedWithoutBeingWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString made = dir.filePath("made") + u'/';
    ASSERT_TRUE(QDir().mkpath(made + "update"));
    {
        // Left by whoever switched the installation last.
        InstallationLock left(made, InstallationLock::Kind::Switch);
        ASSERT_TRUE(left.TryLock());
    }
    EXPECT_TRUE(vm::InstallationWritable(made));
    const QString installed = dir.filePath("installed") + u'/';
    deploytest::ScratchVolume volume;
    if (!deploytest::ReadOnlyCopy(volume, made, installed))
        GTEST_SKIP() << "no read-only installation can be had here";
    ASSERT_TRUE(QFile::exists(installed + "update/.lock.switch"));
    EXPECT_FALSE(vm::InstallationWritable(installed));

    // The lock that is there is taken through a read-only handle, and keeps
    // another off until it is let go.
    InstallationLock switching(installed, InstallationLock::Kind::Switch);
    EXPECT_TRUE(switching.TryLock());
    InstallationLock second(installed, InstallationLock::Kind::Switch);
    EXPECT_FALSE(second.TryLock());
    EXPECT_TRUE(second.HeldElsewhere());
    switching.Unlock();
    EXPECT_TRUE(second.TryLock());

    // With no lock file and none to be made, no one holds the lock.
    InstallationLock updating(installed, InstallationLock::Kind::Updater);
    EXPECT_FALSE(updating.TryLock());
    EXPECT_FALSE(updating.HeldElsewhere());
    EXPECT_FALSE(QFile::exists(installed + "update/.lock.updater"));
}
