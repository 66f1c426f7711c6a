// A switch journal lies on a volume anyone may have written. Whatever lines
// it holds, whoever finds it (a switch preparing, the SD-card run, the
// handheld run, a program starting in its folder) removes nothing outside
// its tree, nor anything inside it: the journal is set aside, and the
// operator told.
#include "deploy/devicerapi.h"
#include "deploy/installation.h"
#include "deploy/localtree.h"
#include "deploy/mobileupgradeworker.h"
#include "deploy/packagesignature.h"
#include "deploy/removabledrives.h"
#include "deploy/sdupgradeworker.h"
#include "deploy/switchover.h"
#include "deploy/targetvolume.h"
#include "deploy/workerrun.h"
#include "framework/messagetexts.h"
#include "framework/privateprofile.h"
#include "framework/profile.h"
#include "tests/support/fakes.h"

#include "deployrun.h"
#include "scratchvolume.h"
#include "zipbuilder.h"
#include "ziptools.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace vm;
using ziptest::ReadFile;
using ziptest::WriteFile;

namespace {

// A tree (a card, a program folder, a handheld's installation) among its
// neighbours: a volume of its own beside it, a plain folder, a file in the
// folder above; inside it a volume mounted below and a link to the
// neighbour. Real volumes where this process may mount them.
class HostileScene {
public:
    // volume: where the tree's own volume is mounted (a handheld's holds its
    // whole file system); the tree itself by default.
    HostileScene(const QString& parent, const QString& treeName, const QString& volume = {})
        : parent(parent), tree(parent + treeName + u'/')
    {
        real = deploytest::ScratchVolume::CanMount();
        const QString mountAt = volume.isEmpty() ? tree : volume;
        if (real)
            ready = QDir().mkpath(mountAt) && m_tree.Mount(mountAt, 1024 * 1024);
        ready = (ready || !real) && QDir().mkpath(tree) && QDir().mkpath(parent + "other")
                && QDir().mkpath(parent + "plain");
        if (real)
            ready = ready && m_other.Mount(parent + "other", 256 * 1024) && QDir().mkpath(tree + "mnt")
                    && m_inner.Mount(tree + "mnt", 256 * 1024);
        ready = ready && WriteFile(parent + "loose.txt", "loose") && WriteFile(parent + "other/keep.vif", "other card")
                && WriteFile(parent + "plain/keep.txt", "plain") && QDir().mkpath(tree + "model")
                && WriteFile(tree + "model/a.vif", "old a") && WriteFile(tree + "own.txt", "the operator's")
                && QFile::link(parent + "other", tree + "link");
        if (real)
            ready = ready && WriteFile(tree + "mnt/inner.vif", "another volume");
    }

    // Every file below the folder above the tree and what it holds, links
    // as links; the switch's own files left out.
    std::map<QString, QByteArray> Files() const
    {
        std::map<QString, QByteArray> files;
        QDirIterator it(parent, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info = it.fileInfo();
            const QString relative = QDir(parent).relativeFilePath(path);
            if (info.fileName().startsWith(u".sdm_update.") || info.fileName().startsWith(u".tolvik_update.")
                || info.fileName().startsWith(u".vm_update.") || relative.contains(u"/.sdm_update.")
                || relative.contains(u"/.tolvik_update.") || relative.contains(u"/.vm_update.")
                || info.fileName().startsWith(u".lock."))
                continue;
            if (info.isSymLink())
                files[relative] = "-> " + QFile::encodeName(info.symLinkTarget());
            else if (info.isDir())
                files[relative + u'/'] = {};
            else
                files[relative] = ReadFile(path);
        }
        return files;
    }

    QString parent;
    QString tree;
    bool real = false;
    bool ready = false;

private:
    deploytest::ScratchVolume m_tree, m_other, m_inner;
};

// A journal of the kind and lines given, under the stage path given
// (relative to the tree), with an aside folder for its steps to put back
// and no staged copy of anything: a new file named is taken to have
// reached its place.
void PlantJournal(const QString& tree, const QString& stage, const QString& aside, bool cleanup,
                  const QByteArray& line)
{
    ASSERT_TRUE(QDir().mkpath(tree + aside + "/model"));
    ASSERT_TRUE(WriteFile(tree + aside + "/model/a.vif", "aside"));
    const QByteArray header = cleanup ? "vm-cleanup-journal 1\n" : "vm-switch-journal 1\n";
    ASSERT_TRUE(WriteFile(tree + stage + (cleanup ? ".cleanup" : ".journal"), header + line + '\n'));
}

struct HostileLine {
    const char* what;
    QByteArray line; // as it stands in the journal
    bool cleanup = false;
    bool needsMount = false;
};

// The names a journal may hold that would leave the tree, name the tree
// itself, reach another volume or the switch's own files.
std::vector<HostileLine> HostileLines(const QString& parent)
{
    const QByteArray plainFile = QFile::encodeName(parent + "plain/keep.txt");
    return {
        {"the tree itself", "N ."},
        {"the tree itself, replaced", "R ."},
        {"the folder above", "N .."},
        {"the folder above, replaced", "R .."},
        {"the folder above, encoded", "N %2E%2E"},
        {"the folder above, encoded in small letters", "N %2e%2e"},
        {"the folder above, replaced and encoded", "R %2E%2E"},
        {"up through a folder", "N model/../.."},
        {"up through a folder, encoded", "N model%2F%2E%2E%2F%2E%2E"},
        {"the neighbour", "N ../other/keep.vif"},
        {"the neighbour, backslashes", "N ..%5Cother%5Ckeep.vif"},
        {"an absolute path", "N " + plainFile},
        {"an absolute path, encoded", "N " + QUrl::toPercentEncoding(QString::fromUtf8(plainFile))},
        {"the file system's root", "N /"},
        {"a drive", "N C:keep.txt"},
        {"an empty level", "N model//a.vif"},
        {"a dot level", "N ./model/a.vif"},
        {"a zero character", "N model/a.vif%00"},
        {"through a link to the neighbour", "N link/keep.vif"},
        {"through a link, replaced", "R link/keep.vif"},
        {"the switch's own journal", "N .sdm_update.new.journal"},
        {"what the switch set aside", "R .sdm_update.replaced/model/a.vif"},
        {"a clean-up of the folder above", "D ..", true},
        {"a clean-up of the tree itself", "D .", true},
        {"a clean-up through a link", "D link/keep.vif", true},
        {"a clean-up of an absolute path", "D " + plainFile, true},
        {"a volume mounted below", "N mnt/inner.vif", false, true},
        {"a volume mounted below, itself", "N mnt", false, true},
        {"a clean-up on a volume mounted below", "D mnt/inner.vif", true, true},
    };
}

class HostileJournals : public deploytest::DeployRunTest {
protected:
    using Files = std::map<QString, QByteArray>;
    // Every hostile line in turn, each in a scene of its own (the tree
    // treeName in the folder parent(i) gives, its volume mounted where
    // volume(i) says when given), with the journal planted under the stage
    // and aside given and ".sdm_update." in its names made the switch's own
    // prefix; body gets the scene, the line and the files before.
    void ForEachLine(const std::function<QString(size_t)>& parent, const QString& treeName,
                     const std::function<QString(size_t)>& volume, const QString& stage, const QString& aside,
                     const std::function<void(const HostileScene&, const HostileLine&, const Files&)>& body)
    {
        for (size_t i = 0; i < HostileLines({}).size(); ++i) {
            const HostileScene scene(parent(i), treeName, volume ? volume(i) : QString());
            HostileLine hostile = HostileLines(scene.parent)[i];
            SCOPED_TRACE(hostile.what);
            ASSERT_TRUE(scene.ready);
            if (hostile.needsMount && !scene.real)
                continue;
            hostile.line.replace(".sdm_update.", QFile::encodeName(stage.chopped(3)));
            PlantJournal(scene.tree, stage, aside, hostile.cleanup, hostile.line);
            body(scene, hostile, scene.Files());
        }
    }

    // The package a run brings: one key.
    void OneKeyPackage(const QString& base)
    {
        ziptest::Entry entry;
        entry.name = "model/a.vif";
        entry.data = "new a";
        Package(base, {entry});
    }
};

} // namespace

// The switch itself, as a card's run prepares it: nothing is touched, the
// journal is set aside and said to be.
TEST_F(HostileJournals, ASwitchSetsAsideEveryJournalNamingWhatIsNotItsTree)
{
    const auto parent = [this](size_t i) { return m_dir.filePath(QStringLiteral("switch%1").arg(i)) + u'/'; };
    ForEachLine(parent, "card", {}, ".sdm_update.new", ".sdm_update.replaced",
                [](const HostileScene& scene, const HostileLine& hostile, const Files& before) {
                    const PinnedVolume volume(scene.tree);
                    LocalTree tree(scene.tree, &volume);
                    Switchover switchover(tree, ".sdm_update.new", ".sdm_update.replaced");
                    EXPECT_FALSE(switchover.Prepare());
                    switchover.Discard();

                    EXPECT_EQ(scene.Files(), before);
                    EXPECT_EQ(switchover.LastState(), Switchover::State::Refused);
                    const QString journal = hostile.cleanup ? ".sdm_update.new.cleanup" : ".sdm_update.new.journal";
                    EXPECT_EQ(switchover.JournalKept(), journal + ".refused");
                    EXPECT_FALSE(QFile::exists(scene.tree + journal));
                    // What the journal would have put back stays where it lies.
                    EXPECT_EQ(ReadFile(scene.tree + ".sdm_update.replaced/model/a.vif"), "aside");
                });
}

// The SD-card run on a card holding such a journal: the box says so, no
// stamp, and the next run, the journal set aside, brings the card up to date.
TEST_F(HostileJournals, TheSdCardRunTellsOfTheJournalAndTouchesNothing)
{
    OneKeyPackage("sdm_update");
    const auto parent = [this](size_t i) { return m_dir.filePath(QStringLiteral("media%1").arg(i)) + u'/'; };
    ForEachLine(parent, "card", {}, ".sdm_update.new", ".sdm_update.replaced",
                [this](const HostileScene& scene, const HostileLine& hostile, const Files& before) {
                    QFile::remove(m_update + "update.ini");
                    m_prompter.shown.clear();
                    RunOnCard(scene.tree);
                    EXPECT_EQ(scene.Files(), before);
                    const QString journal = hostile.cleanup ? ".sdm_update.new.cleanup" : ".sdm_update.new.journal";
                    EXPECT_EQ(Boxes(), QStringList{msg::Text(msg::kJournalRefused)
                                                       .arg(scene.tree, scene.tree + journal + ".refused")});
                    EXPECT_EQ(Stamp("SDM"), "");

                    m_prompter.shown.clear();
                    RunOnCard(scene.tree);
                    EXPECT_EQ(Boxes(), QStringList{LoadString(IDS_SD_COMPLETED)});
                    EXPECT_EQ(ReadFile(scene.tree + "model/a.vif"), "new a");
                    EXPECT_EQ(ReadFile(scene.parent + "other/keep.vif"), "other card");
                });
}

// A program starting in its folder: the desktop's update journal and a
// handheld installation's own journal alike.
TEST_F(HostileJournals, AProgramStartingInItsFolderTellsOfTheJournalAndTouchesNothing)
{
    struct Where {
        const char* what;
        QString stage;
        QString aside;
    } places[] = {
        {"the updater's switch", "update/.vm_update.new", "update/.vm_update.replaced"},
        {"a handheld's own switch", ".tolvik_update.new", ".tolvik_update.replaced"},
    };
    for (const Where& where : places) {
        SCOPED_TRACE(where.what);
        const auto parent = [&](size_t i) {
            return m_dir.filePath(QStringLiteral("programs-%1-%2").arg(where.stage.left(3)).arg(i)) + u'/';
        };
        ForEachLine(parent, "program", {}, where.stage, where.aside,
                    [&](const HostileScene& scene, const HostileLine& hostile, const Files& before) {
                        m_prompter.shown.clear();
                        {
                            SeamScope<Prompter> p(&m_prompter);
                            EXPECT_FALSE(RecoverInstallation(scene.tree));
                        }
                        EXPECT_EQ(scene.Files(), before);
                        const QString journal = where.stage + (hostile.cleanup ? ".cleanup" : ".journal");
                        EXPECT_EQ(Boxes(), QStringList{msg::Text(msg::kJournalRefused)
                                                           .arg(scene.tree, scene.tree + journal + ".refused")});
                        // Set aside once, the next start finds nothing to tell.
                        m_prompter.shown.clear();
                        SeamScope<Prompter> p(&m_prompter);
                        EXPECT_TRUE(RecoverInstallation(scene.tree));
                        EXPECT_TRUE(m_prompter.shown.empty());
                    });
    }
}

// The handheld run on an installation holding such a journal; the
// handheld's volume holds its whole file system.
TEST_F(HostileJournals, TheHandheldRunTellsOfTheJournalAndTouchesNothing)
{
    OneKeyPackage("tolvik_update");
    const auto device = [this](size_t i) { return m_dir.filePath(QStringLiteral("device%1").arg(i)) + u'/'; };
    const auto parent = [&](size_t i) { return device(i) + "Program Files/"; };
    ForEachLine(parent, "Tolvik5", device, ".tolvik_update.new", ".tolvik_update.replaced",
                [&](const HostileScene& scene, const HostileLine& hostile, const Files& before) {
                    m_prompter.shown.clear();
                    EXPECT_FALSE(RunOnHandheld(QDir::cleanPath(scene.parent + "..") + u'/'));
                    EXPECT_EQ(scene.Files(), before);
                    const QString target = QStringLiteral("\\Program Files\\Tolvik5\\");
                    const QString journal =
                        hostile.cleanup ? ".tolvik_update.new.cleanup" : ".tolvik_update.new.journal";
                    EXPECT_EQ(Boxes(), QStringList{msg::Text(msg::kJournalRefused)
                                                       .arg(target, target + journal + ".refused")});
                });
}
