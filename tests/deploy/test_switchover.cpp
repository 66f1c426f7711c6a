#include "deploy/switchover.h"

#include "deploy/localtree.h"

#include "ziptools.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vm;
using ziptest::ReadFile;
using ziptest::Tree;
using ziptest::WriteFile;

namespace {

// A folder tree that fails one rename, the n-th from now; without links when
// asked (as a card's or a handheld's file system).
class FailingTree : public LocalTree {
public:
    FailingTree(const QString& root, bool links) : LocalTree(root), m_links(links) {}
    int failing = -1;
    bool Rename(const QString& from, const QString& to) override
    {
        return failing-- != 0 && LocalTree::Rename(from, to);
    }
    bool RenameOver(const QString& from, const QString& to) override
    {
        return failing-- != 0 && LocalTree::RenameOver(from, to);
    }
    bool Link(const QString& from, const QString& to) override { return m_links && LocalTree::Link(from, to); }

private:
    bool m_links;
};

// A process that dies: after `renames` more renames, nothing more reaches
// the tree.
class CrashingTree : public LocalTree {
public:
    CrashingTree(const QString& root, bool links, int renames) : LocalTree(root), m_links(links), m_left(renames) {}
    bool Exists(const QString& p) override { return Alive() && LocalTree::Exists(p); }
    bool MakeFolder(const QString& p) override { return Alive() && LocalTree::MakeFolder(p); }
    bool Rename(const QString& f, const QString& t) override { return Renaming() && LocalTree::Rename(f, t); }
    bool RenameOver(const QString& f, const QString& t) override { return Renaming() && LocalTree::RenameOver(f, t); }
    bool Link(const QString& f, const QString& t) override { return m_links && Alive() && LocalTree::Link(f, t); }
    bool Remove(const QString& p) override { return Alive() && LocalTree::Remove(p); }
    bool RemoveFile(const QString& p) override
    {
        return (counting ? Renaming() : Alive()) && LocalTree::RemoveFile(p);
    }
    bool Sync() override { return Alive() && LocalTree::Sync(); }
    bool WriteFile(const QString& p, const QByteArray& b) override { return Renaming() && LocalTree::WriteFile(p, b); }
    std::optional<QByteArray> ReadFile(const QString& p) override
    {
        return Alive() ? LocalTree::ReadFile(p) : std::nullopt;
    }
    bool Dead() const { return m_left < 0; }
    // Deletions count as steps too (a clean-up cut short).
    bool counting = false;

private:
    bool Alive() const { return m_left >= 0; }
    bool Renaming() { return --m_left >= 0; }
    bool m_links;
    int m_left;
};

class Switching : public ::testing::TestWithParam<bool> {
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
    // The files of the tree and what they hold; empty folders left out.
    QStringList Files()
    {
        QStringList files;
        for (const QString& path : Tree(m_root))
            if (!path.endsWith(u'/'))
                files << path + "=" + QString::fromUtf8(ReadFile(m_root + path));
        return files;
    }

    const QStringList m_names{"velmor5", "model/a.vif", "model/new/b.vif"};
    const QStringList m_before{"mine.txt", "model/", "model/a.vif", "velmor5"};
    const QStringList m_old{"mine.txt=kept", "model/a.vif=old a", "velmor5=old program"};
    const QStringList m_new{"mine.txt=kept", "model/a.vif=new a", "model/new/b.vif=new b", "velmor5=new program"};
    QTemporaryDir m_dir;
    QString m_root = m_dir.filePath("root") + u'/';
};

} // namespace

INSTANTIATE_TEST_SUITE_P(LinksOrNot, Switching, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithLinks" : "WithoutLinks"; });

TEST_P(Switching, EveryStagedFileTakesItsPlaceAndTheOldOnesGoLast)
{
    FailingTree tree(m_root, GetParam());
    Switchover switchover(tree, "stage", "aside");
    Stage(switchover);

    QString failed = "x";
    ASSERT_TRUE(switchover.SwitchIn(m_names, &failed));
    EXPECT_EQ(failed, "");
    // Until Finish the replaced files are kept aside; the journal is gone.
    EXPECT_EQ(ReadFile(m_root + "aside/model/a.vif"), "old a");
    EXPECT_FALSE(switchover.Interrupted());
    switchover.Finish();

    EXPECT_EQ(Tree(m_root),
              (QStringList{"mine.txt", "model/", "model/a.vif", "model/new/", "model/new/b.vif", "velmor5"}));
    EXPECT_EQ(ReadFile(m_root + "velmor5"), "new program");
    EXPECT_EQ(ReadFile(m_root + "model/a.vif"), "new a");
}

// A switch that fails at any step puts back every file it had moved.
TEST_P(Switching, AFailureAtAnyStepPutsEverythingBack)
{
    // Without links each replaced file takes two renames (the old one aside,
    // the new one in), with links one; the new file one.
    const int perReplaced = GetParam() ? 1 : 2;
    const int renames = 2 * perReplaced + 1;
    for (int failing = 0; failing < renames; ++failing) {
        SCOPED_TRACE(failing);
        FailingTree tree(m_root, GetParam());
        Switchover switchover(tree, "stage", "aside");
        Stage(switchover);
        tree.failing = failing;

        QString failed;
        EXPECT_FALSE(switchover.SwitchIn(m_names, &failed));
        EXPECT_EQ(failed, m_names[std::min(failing / perReplaced, 2)]);
        EXPECT_FALSE(switchover.Interrupted());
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
// A process killed after any rename of its switch, and one killed again
// after any rename of the roll-back that follows: whoever opens the tree
// next finds the whole old installation, or the whole new one once the
// switch was through; never a mix, never a file lost.
TEST_P(Switching, AKillAfterAnyRenameIsRolledBackByTheNextOpening)
{
    int k = 0;
    for (bool through = false; !through; ++k) {
        SCOPED_TRACE(k);
        for (int again = 0; again < 8; ++again) {
            SCOPED_TRACE(again);
            ASSERT_TRUE(QDir(m_root).removeRecursively());
            SetUp();
            {
                LocalTree plain(m_root);
                Switchover preparing(plain, "stage", "aside");
                Stage(preparing);
            }
            CrashingTree dying(m_root, GetParam(), k);
            Switchover switchover(dying, "stage", "aside");
            const bool switched = switchover.SwitchIn(m_names);
            through = switched || !dying.Dead();
            if (switched)
                switchover.Finish();
            // The next opening may die too, and the one after finishes.
            CrashingTree dyingAgain(m_root, GetParam(), again);
            Switchover(dyingAgain, "stage", "aside").Prepare();
            LocalTree next(m_root);
            Switchover recovering(next, "stage", "aside");
            ASSERT_TRUE(recovering.Prepare());
            recovering.Discard();
            EXPECT_EQ(Files(), switched ? m_new : m_old);
            EXPECT_EQ(Tree(m_root).filter(QRegularExpression("^(stage|aside)")), QStringList());
        }
    }
    EXPECT_GT(k, 4);
}

// A journal that cannot be read is never taken for no journal: nothing it
// may name is deleted.
TEST_P(Switching, AnUnreadableJournalKeepsEverything)
{
    LocalTree tree(m_root);
    Switchover switchover(tree, "stage", "aside");
    Stage(switchover);
    ASSERT_TRUE(QDir().mkpath(m_root + "aside/model"));
    ASSERT_TRUE(WriteFile(m_root + "aside/model/a.vif", "old a"));
    ASSERT_TRUE(WriteFile(m_root + "stage.journal", "something else\n"));
    EXPECT_FALSE(switchover.Prepare());
    switchover.Discard();
    EXPECT_EQ(ReadFile(m_root + "aside/model/a.vif"), "old a");
    EXPECT_EQ(ReadFile(m_root + "stage/velmor5"), "new program");
}

TEST_P(Switching, LeftoversGoAndLinksAreNotFollowed)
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

// A tree whose renames fail from the n-th on, as a card turned read-only:
// the switch says whether the tree still holds the old files whole.
TEST_P(Switching, ASwitchThatCannotBePutBackSaysTheTreeIsMixed)
{
    class Freezing : public LocalTree {
    public:
        Freezing(const QString& root, bool links) : LocalTree(root), m_links(links) {}
        int renames = 0;
        bool Rename(const QString& f, const QString& t) override { return renames-- > 0 && LocalTree::Rename(f, t); }
        bool RenameOver(const QString& f, const QString& t) override
        {
            return renames-- > 0 && LocalTree::RenameOver(f, t);
        }
        bool Link(const QString& f, const QString& t) override { return m_links && LocalTree::Link(f, t); }
        bool RemoveFile(const QString& p) override { return renames > 0 && LocalTree::RemoveFile(p); }

    private:
        bool m_links;
    };
    const int perReplaced = GetParam() ? 1 : 2;
    int mixedSeen = 0;
    for (int renames = 0; renames <= 2 * perReplaced; ++renames) {
        SCOPED_TRACE(renames);
        ASSERT_TRUE(QDir(m_root).removeRecursively());
        SetUp();
        Freezing tree(m_root, GetParam());
        Switchover switchover(tree, "stage", "aside");
        Stage(switchover);
        tree.renames = renames;
        EXPECT_FALSE(switchover.SwitchIn(m_names));
        // Said whole only of the whole old installation; anything else said mixed.
        QStringList installed = Files();
        installed.removeIf([](const QString& f) { return f.startsWith("stage") || f.startsWith("aside"); });
        if (installed != m_old) {
            EXPECT_EQ(switchover.LastState(), Switchover::State::Mixed);
        }
        if (switchover.LastState() == Switchover::State::Whole) {
            EXPECT_EQ(installed, m_old);
        }
        mixedSeen += installed != m_old ? 1 : 0;
        // Once the tree can be written again, the next opening puts it back.
        LocalTree plain(m_root);
        Switchover next(plain, "stage", "aside");
        ASSERT_TRUE(next.Prepare());
        EXPECT_EQ(Files(), m_old);
    }
    EXPECT_GT(mixedSeen, 0);
}

// With an old file the new installation no longer has: a process killed
// at any step, the clean-up after the switch included, leaves the next
// opening the whole old installation with that file, or the whole new one
// without it, never the new one with it.
TEST_P(Switching, ACleanUpCutShortIsFinishedByTheNextOpening)
{
    int k = 0;
    int cutAfterTheSwitch = 0;
    for (bool through = false; !through; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(QDir(m_root).removeRecursively());
        SetUp();
        ASSERT_TRUE(WriteFile(m_root + "model/gone.vif", "withdrawn"));
        {
            LocalTree plain(m_root);
            Switchover preparing(plain, "stage", "aside");
            Stage(preparing);
        }
        CrashingTree dying(m_root, GetParam(), k);
        dying.counting = true;
        Switchover switchover(dying, "stage", "aside");
        const bool switched = switchover.SwitchIn(m_names, nullptr, [] { return QStringList{"model/gone.vif"}; });
        if (switched) {
            switchover.Finish();
            through = switchover.FinishCleanup();
            cutAfterTheSwitch += through ? 0 : 1;
        }
        LocalTree next(m_root);
        Switchover recovering(next, "stage", "aside");
        ASSERT_TRUE(recovering.Prepare());
        recovering.Discard();
        const QStringList old{"mine.txt=kept", "model/a.vif=old a", "model/gone.vif=withdrawn", "velmor5=old program"};
        EXPECT_EQ(Files(), switched ? m_new : old);
        EXPECT_EQ(Tree(m_root).filter(QRegularExpression("^(stage|aside)")), QStringList());
        ASSERT_LT(k, 100);
    }
    EXPECT_GT(cutAfterTheSwitch, 0);
}
