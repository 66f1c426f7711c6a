#include "deploy/switchover.h"

#include "deploy/localtree.h"

#include "ziptools.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vm;
using ziptest::ReadFile;
using ziptest::Tree;
using ziptest::WriteFile;

namespace {

// A folder tree where one rename fails, the n-th from now.
class FailingTree : public LocalTree {
public:
    using LocalTree::LocalTree;
    int failing = -1;
    bool Rename(const QString& from, const QString& to) override
    {
        return failing-- != 0 && LocalTree::Rename(from, to);
    }
};

class Switching : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(m_root + "model"));
        ASSERT_TRUE(WriteFile(m_root + "velmor5", "old program"));
        ASSERT_TRUE(WriteFile(m_root + "model/a.vif", "old a"));
        ASSERT_TRUE(WriteFile(m_root + "mine.txt", "kept"));
    }
    // Stages the new installation: two replacements and one new file.
    void Stage(Switchover& switchover)
    {
        ASSERT_TRUE(switchover.Prepare());
        ASSERT_TRUE(QDir().mkpath(m_root + switchover.Stage() + "/model/new"));
        ASSERT_TRUE(WriteFile(m_root + switchover.Staged("velmor5"), "new program"));
        ASSERT_TRUE(WriteFile(m_root + switchover.Staged("model/a.vif"), "new a"));
        ASSERT_TRUE(WriteFile(m_root + switchover.Staged("model/new/b.vif"), "new b"));
    }

    const QStringList m_names{"velmor5", "model/a.vif", "model/new/b.vif"};
    const QStringList m_before{"mine.txt", "model/", "model/a.vif", "velmor5"};
    QTemporaryDir m_dir;
    QString m_root = m_dir.filePath("root") + u'/';
};

} // namespace

TEST_F(Switching, EveryStagedFileTakesItsPlaceAndTheOldOnesGoLast)
{
    LocalTree tree(m_root);
    Switchover switchover(tree, "stage", "aside");
    Stage(switchover);

    QString failed = "x";
    ASSERT_TRUE(switchover.SwitchIn(m_names, &failed));
    EXPECT_EQ(failed, "");
    // Until Finish the replaced files are kept aside.
    EXPECT_EQ(ReadFile(m_root + "aside/model/a.vif"), "old a");
    switchover.Finish();

    EXPECT_EQ(Tree(m_root),
              (QStringList{"mine.txt", "model/", "model/a.vif", "model/new/", "model/new/b.vif", "velmor5"}));
    EXPECT_EQ(ReadFile(m_root + "velmor5"), "new program");
    EXPECT_EQ(ReadFile(m_root + "model/a.vif"), "new a");
}

// A switch that fails at any step puts back every file it had moved.
TEST_F(Switching, AFailureAtAnyStepPutsEverythingBack)
{
    // Each file takes two renames (the old one aside, the new one in) but the new one.
    for (int renames = 0; renames < 5; ++renames) {
        SCOPED_TRACE(renames);
        FailingTree tree(m_root);
        Switchover switchover(tree, "stage", "aside");
        Stage(switchover);
        tree.failing = renames;

        QString failed;
        EXPECT_FALSE(switchover.SwitchIn(m_names, &failed));
        EXPECT_EQ(failed, m_names[renames / 2]);
        switchover.Discard();

        QStringList after = Tree(m_root);
        after.removeAll("model/new/"); // a folder made on the way may stay, empty
        EXPECT_EQ(after, m_before);
        EXPECT_EQ(ReadFile(m_root + "velmor5"), "old program");
        EXPECT_EQ(ReadFile(m_root + "model/a.vif"), "old a");
    }
}

// A leftover of an interrupted run is cleared before a new one starts; and
// nothing is followed out of the tree through a link.
TEST_F(Switching, LeftoversGoAndLinksAreNotFollowed)
{
    const QString outside = m_dir.filePath("outside") + u'/';
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QDir().mkpath(m_root + "stage/model"));
    ASSERT_TRUE(WriteFile(m_root + "stage/model/stale.vif", "stale"));
    ASSERT_TRUE(QFile::link(outside, m_root + "linked"));
    LocalTree tree(m_root);
    Switchover switchover(tree, "stage", "aside");
    ASSERT_TRUE(switchover.Prepare());
    EXPECT_EQ(Tree(m_root + "stage"), QStringList());

    ASSERT_TRUE(WriteFile(m_root + switchover.Staged("x.vif"), "x"));
    EXPECT_FALSE(tree.Rename("stage/x.vif", "linked/x.vif"));
    EXPECT_FALSE(tree.Remove("linked/anything"));
    EXPECT_EQ(Tree(outside), QStringList());
}
