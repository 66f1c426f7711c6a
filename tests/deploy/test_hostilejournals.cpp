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

#include "recordingview.h"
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
        ready = (ready || !real) && QDir().mkpath(tree) && QDir().mkpath(parent + "other") && QDir().mkpath(parent + "plain");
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

class HostileJournals : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        Profile::UseFile(m_dir.filePath("profile.ini"));
        m_keys = MakeSigningKeyPair();
    }
    // A package signed with the installation's key in the update folder.
    void Package(const QString& program, const QString& base)
    {
        const QString update = program + "update/";
        ASSERT_TRUE(QDir().mkpath(update));
        ASSERT_TRUE(WriteFile(program + "package.pub", m_keys.publicKey));
        ziptest::Entry entry;
        entry.name = "model/a.vif";
        entry.data = "new a";
        const QString path = update + base + ".lcf";
        ASSERT_TRUE(WriteFile(path, ziptest::Build({entry}).bytes));
        ASSERT_TRUE(WriteFile(SignaturePath(path), SignFile(path, m_keys.secretKey)));
    }
    QStringList Boxes() const
    {
        QStringList texts;
        for (const auto& b : m_prompter.shown)
            texts << b.text;
        return texts;
    }

    QTemporaryDir m_dir;
    SigningKeyPair m_keys;
    test::ScriptedPrompter m_prompter;
    test::RecordingSleeper m_sleeper;
};

class HostileSdView : public deploytest::RecordingView<SdUpgradeView> {
public:
    QStringList selected;
    QString FirstSelectedDrive() override { return selected.isEmpty() ? QString() : selected.first(); }
    void DeselectFirstSelectedDrive() override { selected.removeFirst(); }
};

class HostileDrives : public RemovableDriveSource {
public:
    std::vector<RemovableDrive> drives;
    std::vector<RemovableDrive> List() override { return drives; }
};

class HostileHandheldView : public deploytest::RecordingView<MobileUpgradeView> {
public:
    QString GetTargetFolder() override { return QStringLiteral("\\Program Files\\Tolvik5\\"); }
    void EndDialog(int) override {}
};

} // namespace

// The switch itself, as a card's run prepares it: nothing is touched, the
// journal is set aside and said to be.
TEST_F(HostileJournals, ASwitchSetsAsideEveryJournalNamingWhatIsNotItsTree)
{
    for (size_t i = 0; i < HostileLines({}).size(); ++i) {
        const HostileScene scene(m_dir.filePath(QStringLiteral("switch%1").arg(i)) + u'/', "card");
        const HostileLine hostile = HostileLines(scene.parent)[i];
        SCOPED_TRACE(hostile.what);
        ASSERT_TRUE(scene.ready);
        if (hostile.needsMount && !scene.real)
            continue;
        PlantJournal(scene.tree, ".sdm_update.new", ".sdm_update.replaced", hostile.cleanup, hostile.line);
        const auto before = scene.Files();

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
    }
}

// The SD-card run on a card holding such a journal: the box says so, no
// stamp, and the next run, the journal set aside, brings the card up to date.
TEST_F(HostileJournals, TheSdCardRunTellsOfTheJournalAndTouchesNothing)
{
    const QString program = m_dir.filePath("program") + u'/';
    Package(program, "sdm_update");
    for (size_t i = 0; i < HostileLines({}).size(); ++i) {
        const HostileScene scene(m_dir.filePath(QStringLiteral("media%1").arg(i)) + u'/', "card");
        const HostileLine hostile = HostileLines(scene.parent)[i];
        SCOPED_TRACE(hostile.what);
        ASSERT_TRUE(scene.ready);
        if (hostile.needsMount && !scene.real)
            continue;
        PlantJournal(scene.tree, ".sdm_update.new", ".sdm_update.replaced", hostile.cleanup, hostile.line);
        const auto before = scene.Files();
        QFile::remove(program + "update/update.ini");
        HostileDrives drives;
        drives.drives = {{scene.tree, "CARD"}};
        SdUpgradeJob job;
        job.updateFolder = program + "update/";
        job.programFolder = program;
        job.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        m_prompter.shown.clear();
        {
            HostileSdView view;
            view.selected = {scene.tree};
            WorkerRun run;
            SeamScope<Prompter> p(&m_prompter);
            SeamScope<Sleeper> s(&m_sleeper);
            SeamScope<RemovableDriveSource> d(&drives);
            SdUpgradeThreadProc(view, job, run);
        }
        EXPECT_EQ(scene.Files(), before);
        const QString journal = hostile.cleanup ? ".sdm_update.new.cleanup" : ".sdm_update.new.journal";
        EXPECT_EQ(Boxes(), QStringList{msg::Text(msg::kJournalRefused).arg(scene.tree, scene.tree + journal + ".refused")});
        EXPECT_EQ(GetPrivateProfileString("Update", "SDM", "", job.updateFolder + "update.ini"), "");

        m_prompter.shown.clear();
        HostileSdView view;
        view.selected = {scene.tree};
        WorkerRun run;
        SeamScope<Prompter> p(&m_prompter);
        SeamScope<Sleeper> s(&m_sleeper);
        SeamScope<RemovableDriveSource> d(&drives);
        SdUpgradeThreadProc(view, job, run);
        EXPECT_EQ(Boxes(), QStringList{LoadString(IDS_SD_COMPLETED)});
        EXPECT_EQ(ReadFile(scene.tree + "model/a.vif"), "new a");
        EXPECT_EQ(ReadFile(scene.parent + "other/keep.vif"), "other card");
    }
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
    int n = 0;
    for (const Where& where : places) {
        SCOPED_TRACE(where.what);
        for (size_t i = 0; i < HostileLines({}).size(); ++i) {
            const HostileScene scene(m_dir.filePath(QStringLiteral("programs%1").arg(++n)) + u'/', "program");
            const HostileLine hostile = HostileLines(scene.parent)[i];
            SCOPED_TRACE(hostile.what);
            ASSERT_TRUE(scene.ready);
            if (hostile.needsMount && !scene.real)
                continue;
            ASSERT_TRUE(QDir().mkpath(scene.tree + "update"));
            QByteArray line = hostile.line;
            // The switch's own files are those of this place.
            line.replace(".sdm_update.", QFile::encodeName(where.stage.chopped(3)));
            PlantJournal(scene.tree, where.stage, where.aside, hostile.cleanup, line);
            const auto before = scene.Files();
            m_prompter.shown.clear();
            {
                SeamScope<Prompter> p(&m_prompter);
                EXPECT_FALSE(RecoverInstallation(scene.tree));
            }
            EXPECT_EQ(scene.Files(), before);
            const QString journal = where.stage + (hostile.cleanup ? ".cleanup" : ".journal");
            EXPECT_EQ(Boxes(),
                      QStringList{msg::Text(msg::kJournalRefused).arg(scene.tree, scene.tree + journal + ".refused")});
            // Set aside once, the next start finds nothing to tell.
            m_prompter.shown.clear();
            SeamScope<Prompter> p(&m_prompter);
            EXPECT_TRUE(RecoverInstallation(scene.tree));
            EXPECT_TRUE(m_prompter.shown.empty());
        }
    }
}

// The handheld run on an installation holding such a journal.
TEST_F(HostileJournals, TheHandheldRunTellsOfTheJournalAndTouchesNothing)
{
    const QString program = m_dir.filePath("desktop") + u'/';
    Package(program, "tolvik_update");
    for (size_t i = 0; i < HostileLines({}).size(); ++i) {
        const QString device = m_dir.filePath(QStringLiteral("device%1").arg(i)) + u'/';
        const HostileScene scene(device + "Program Files/", "Tolvik5", device);
        const HostileLine hostile = HostileLines(scene.parent)[i];
        SCOPED_TRACE(hostile.what);
        ASSERT_TRUE(scene.ready);
        if (hostile.needsMount && !scene.real)
            continue;
        QByteArray line = hostile.line;
        line.replace(".sdm_update.", ".tolvik_update.");
        PlantJournal(scene.tree, ".tolvik_update.new", ".tolvik_update.replaced", hostile.cleanup, line);
        const auto before = scene.Files();
        FolderDeviceApi api(device);
        SeamScope<DeviceApi> a(&api);
        MobileUpgradeJob job;
        job.updateFolder = program + "update/";
        job.programFolder = program;
        job.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        HostileHandheldView view;
        WorkerRun run;
        m_prompter.shown.clear();
        SeamScope<Prompter> p(&m_prompter);
        SeamScope<Sleeper> s(&m_sleeper);
        EXPECT_FALSE(MobileUpgradeThreadProc(view, job, run));
        EXPECT_EQ(scene.Files(), before);
        const QString target = QStringLiteral("\\Program Files\\Tolvik5\\");
        const QString journal = hostile.cleanup ? ".tolvik_update.new.cleanup" : ".tolvik_update.new.journal";
        EXPECT_EQ(Boxes(), QStringList{msg::Text(msg::kJournalRefused).arg(target, target + journal + ".refused")})
            << Boxes().join(u'|').toStdString();
    }
}
