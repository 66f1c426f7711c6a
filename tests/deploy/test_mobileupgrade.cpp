/*
 * Tests for the worker that installs or updates the handheld's program from a signed package, run
 * against a folder that stands in for the device, a scripted prompter and a sleeper that records
 * pauses. SetUp lays out a program folder holding the public key, an update folder with
 * update.ini, and the device's target and Start Menu folders. A test builds the package with
 * Package, which writes the archive and its signature, then calls Run, which scopes the prompter
 * and sleeper around MobileUpgradeThreadProc. Afterwards the tests check the target tree, the
 * UTF-16LE entry list tolvik_update.old, the stamp in update.ini, the message boxes, the view's
 * state and the shortcut.
 */
#include "deploy/mobileupgradeworker.h"

#include "deploy/devicerapi.h"
#include "deploy/dialogview.h"
#include "deploy/entrylist.h"
#include "deploy/mobiledevicedlgs.h"
#include "deploy/packagesignature.h"
#include "deploy/sdupgradeworker.h"
#include "deploy/utf16text.h"
#include "deploy/workerrun.h"
#include "framework/privateprofile.h"
#include "framework/profile.h"
#include "framework/resource.h"
#include "platform/programfolder.h"
#include "tests/support/eventwait.h"
#include "tests/support/fakes.h"
#include "tools/machine-simulator/machinesimulator.h"

#include "recordingview.h"
#include "scratchvolume.h"
#include "zipbuilder.h"
#include "ziptools.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vm;
using ziptest::ReadFile;
using ziptest::Tree;
using ziptest::WriteFile;

namespace {

// Records what the worker tells the view. GetTargetFolder makes the target folder on the device
// before handing back its device-style path, so the worker always finds it there. device must
// point at the API in use before Run; tests that replace m_view set it again.
class MobileView : public deploytest::RecordingView<MobileUpgradeView> {
public:
    // Device path with a trailing backslash; chopped(1) drops that backslash for
    // CeCreateDirectory.
    QString target = QStringLiteral("\\Program Files\\Tolvik5\\");
    FolderDeviceApi* device = nullptr;
    // Stays 0 unless EndDialog is called; only install mode is expected to end the dialog, with
    // IDOK.
    int ended = 0;
    QString GetTargetFolder() override
    {
        device->CeCreateDirectory(target.chopped(1));
        return target;
    }
    void EndDialog(int result) override { ended = result; }
};

// Only name and data are set, so every other field, permissions included, keeps the ziptest::Entry
// default.
ziptest::Entry HandheldFile(const QByteArray& name, const QByteArray& data)
{
    ziptest::Entry e;
    e.name = name;
    e.data = data;
    return e;
}

// Expectations load the resource text itself, so they follow any change to the strings.
QString HandheldText(int id) { return LoadString(id); }

class MobileUpgrade : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(m_update));
        ASSERT_TRUE(QDir().mkpath(m_target));
        ASSERT_TRUE(QDir().mkpath(m_device + "Windows/Start Menu/Programs"));
        // Profile settings go to a file in the temporary folder, not the user's own profile.
        Profile::UseFile(m_dir.filePath("profile.ini"));
        // A fresh key pair for each test; only its public half is placed beside the program, as
        // package.pub.
        m_keys = MakeSigningKeyPair();
        ASSERT_TRUE(WriteFile(m_program + "package.pub", m_keys.publicKey));
        // Title gives the shortcut its name, Tolvik5.lnk, and Exe names the program the shortcut
        // points at.
        ASSERT_TRUE(WriteFile(m_update + "update.ini", "[Mobile]\r\nTitle=Tolvik5\r\nExe=tolvik5.exe\r\n"));
        m_view.device = &m_api;
        m_job.updateFolder = m_update;
        m_job.programFolder = m_program;
        m_job.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    }

    // An empty secretKey means the fixture's own key, so the package verifies; passing another key
    // makes a signature the installed public key rejects.
    void Package(const QList<ziptest::Entry>& entries, const QByteArray& secretKey = {})
    {
        const QString path = m_update + "tolvik_update.lcf";
        ASSERT_TRUE(WriteFile(path, ziptest::Build(entries).bytes));
        ASSERT_TRUE(WriteFile(SignaturePath(path), SignFile(path, secretKey.isEmpty() ? m_keys.secretKey : secretKey)));
    }
    // The prompter and sleeper seams last only for this call, so boxes and pauses are recorded for
    // the worker alone.
    bool Run()
    {
        SeamScope<Prompter> p(&m_prompter);
        SeamScope<Sleeper> s(&m_sleeper);
        return MobileUpgradeThreadProc(m_view, m_job, m_run);
    }
    // Every box shown, in order; it builds up across runs until a test clears m_prompter.shown.
    QStringList Boxes()
    {
        QStringList texts;
        for (const auto& b : m_prompter.shown)
            texts << b.text;
        return texts;
    }
    // Reads Update/Tolvik with an empty default; the tests take an empty stamp to mean the run
    // never completed.
    QString Stamp() { return GetPrivateProfileString("Update", "Tolvik", "", m_update + "update.ini"); }

    // Members are built in declaration order: m_dir must come before the paths made from it, and
    // m_api before m_scope, which installs it as the DeviceApi for the whole test.
    QTemporaryDir m_dir;
    QString m_program = m_dir.filePath("program") + u'/';
    QString m_update = m_program + "update/";
    QString m_device = m_dir.filePath("device") + u'/';
    // Local mirror of the device path "\Program Files\Tolvik5\" that MobileView returns.
    QString m_target = m_device + "Program Files/Tolvik5/";
    QString m_shortcut = m_device + "Windows/Start Menu/Programs/Tolvik5.lnk";
    SigningKeyPair m_keys;
    FolderDeviceApi m_api{m_device};
    SeamScope<DeviceApi> m_scope{&m_api};
    MobileUpgradeJob m_job;
    WorkerRun m_run;
    MobileView m_view;
    test::ScriptedPrompter m_prompter;
    test::RecordingSleeper m_sleeper;
};

} // namespace

// Update mode with the job's default mode: Model/Old/a.vif, named in the last run's list, goes;
// custom.vif, never listed, stays; the new list holds only what was written.
TEST_F(MobileUpgrade, UpdateModeReplacesWhatTheLastRunWrote)
{
    ASSERT_TRUE(QDir().mkpath(m_target + "Model/Old"));
    ASSERT_TRUE(WriteFile(m_target + "Model/Old/a.vif", "old"));
    ASSERT_TRUE(WriteFile(m_target + "custom.vif", "the operator's"));
    ASSERT_TRUE(WriteFile(m_update + "tolvik_update.old", EncodeUtf16Le("Model/Old/a.vif\n")));
    Package({HandheldFile("Model/New/b.vif", "b"), HandheldFile("tolvik5.exe", "program"), HandheldFile("Model/JMA/j.vif", "j")});
    // JMA is switched off, so the Model/JMA/ entry is neither written nor listed.
    m_job.makers.jma = false;

    EXPECT_TRUE(Run());

    EXPECT_EQ(Tree(m_target), (QStringList{"Model/", "Model/New/", "Model/New/b.vif", "custom.vif", "tolvik5.exe"}));
    EXPECT_EQ(ReadFile(m_target + "tolvik5.exe"), "program");
    EXPECT_EQ(ReadEntryList(m_update + "tolvik_update.old"), (QStringList{"Model/New/b.vif", "tolvik5.exe"}));
    EXPECT_FALSE(QFile::exists(m_update + "temp.file"));
    EXPECT_FALSE(Stamp().isEmpty());
    EXPECT_EQ(Boxes(), QStringList{HandheldText(IDS_PDA_COMPLETED)});
    EXPECT_FALSE(m_view.enabled[IDOK]);
    EXPECT_EQ(m_view.ended, 0);
    EXPECT_FALSE(QFile::exists(m_shortcut));
    // Exactly one pause, of 1500, over the whole successful update.
    EXPECT_EQ(m_sleeper.Pauses(), std::vector<int>{1500});
}

// Install mode removes everything in the target, nested and read-only files too, logs each
// deletion, writes a fresh shortcut and ends the dialog with IDOK.
TEST_F(MobileUpgrade, InstallModeEmptiesTheFolderAndMakesTheShortcut)
{
    ASSERT_TRUE(QDir().mkpath(m_target + "deep/er"));
    ASSERT_TRUE(WriteFile(m_target + "deep/er/x.vif", "x"));
    ASSERT_TRUE(WriteFile(m_target + "ro.vif", "r"));
    ASSERT_TRUE(QFile::setPermissions(m_target + "ro.vif", QFileDevice::ReadOwner));
    ASSERT_TRUE(WriteFile(m_shortcut, "old shortcut"));
    Package({HandheldFile("tolvik5.exe", "program")});
    m_job.mode = 1;

    EXPECT_TRUE(Run());

    EXPECT_EQ(Tree(m_target), QStringList{"tolvik5.exe"});
    m_view.Flush();
    EXPECT_EQ(m_view.logged.filter("x.vif|" + HandheldText(IDS_DEPLOY_DELETED)).size(), 1);
    EXPECT_EQ(m_view.logged.filter("ro.vif|" + HandheldText(IDS_DEPLOY_DELETED)).size(), 1);
    const QString target = "\"\\Program Files\\Tolvik5\\tolvik5.exe\"";
    // Shortcut format is the quoted target's length, "#", then the target; "\Program
    // Files\Tolvik5\tolvik5.exe" is 34 characters, 36 with quotes, so the file reads 36#"...".
    EXPECT_EQ(ReadFile(m_shortcut), (QString::number(target.size()) + "#" + target).toUtf8());
    EXPECT_EQ(m_view.ended, IDOK);
    EXPECT_EQ(Boxes(), QStringList{HandheldText(IDS_PDA_COMPLETED)});
}

// Nothing on the handheld changes unless the package is signed with the
// installation's key.
TEST_F(MobileUpgrade, APackageThatFailsItsSignatureLeavesTheDeviceAsItWas)
{
    // Each broken package is tried in both modes. Package first makes a valid, signed package, and
    // the case then spoils it: it removes the archive or the signature, rewrites the archive after
    // signing, or signs with a key whose public half is not installed.
    const SigningKeyPair other = MakeSigningKeyPair();
    struct Case {
        const char* what;
        std::function<void()> make;
    } cases[] = {
        {"no package", [&] { QFile::remove(m_update + "tolvik_update.lcf"); }},
        {"no signature", [&] { QFile::remove(m_update + "tolvik_update.lcf.sig"); }},
        {"wrong", [&] { ASSERT_TRUE(WriteFile(m_update + "tolvik_update.lcf", ziptest::Build({HandheldFile("a", "changed")}).bytes)); }},
        {"other key", [&] { Package({HandheldFile("tolvik5.exe", "evil")}, other.secretKey); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int mode : {0, 1}) {
            Package({HandheldFile("tolvik5.exe", "evil")});
            c.make();
            ASSERT_TRUE(WriteFile(m_target + "tolvik5.exe", "installed"));
            ASSERT_TRUE(WriteFile(m_update + "tolvik_update.old", EncodeUtf16Le("tolvik5.exe\n")));
            m_prompter.shown.clear();
            // Replacing the view wipes its recorded state, including the device pointer, so the
            // pointer is set again on the next line.
            m_view = MobileView();
            m_view.device = &m_api;
            m_job.mode = mode;

            EXPECT_FALSE(Run());

            EXPECT_EQ(Tree(m_target), QStringList{"tolvik5.exe"});
            EXPECT_EQ(ReadFile(m_target + "tolvik5.exe"), "installed");
            EXPECT_EQ(ReadEntryList(m_update + "tolvik_update.old"), QStringList{"tolvik5.exe"});
            EXPECT_EQ(Boxes(), QStringList{HandheldText(IDS_PDA_NOT_SIGNED)});
            EXPECT_TRUE(m_view.enabled[IDOK]);
            EXPECT_EQ(m_view.ended, 0);
            EXPECT_FALSE(QFile::exists(m_shortcut));
            EXPECT_EQ(Stamp(), "");
        }
    }
}

// Names that climb with "..", in either slash style, or start at the root are refused both in the
// old list and in the package; only ok.vif is written and recorded. Run's result is not checked
// here.
TEST_F(MobileUpgrade, UnsafeNamesTouchNothingOutsideTheInstallation)
{
    ASSERT_TRUE(WriteFile(m_device + "victim.txt", "v"));
    ASSERT_TRUE(WriteFile(m_dir.filePath("pc.txt"), "p"));
    ASSERT_TRUE(WriteFile(m_update + "tolvik_update.old",
                          EncodeUtf16Le("../../victim.txt\n..\\..\\victim.txt\n/victim.txt\n")));
    Package({HandheldFile("../../victim.txt", "bad"), HandheldFile("Model/../../../pc.txt", "bad"), HandheldFile("ok.vif", "ok")});
    Run();
    EXPECT_EQ(ReadFile(m_device + "victim.txt"), "v");
    EXPECT_EQ(ReadFile(m_dir.filePath("pc.txt")), "p");
    EXPECT_EQ(Tree(m_target), QStringList{"ok.vif"});
    EXPECT_EQ(ReadEntryList(m_update + "tolvik_update.old"), QStringList{"ok.vif"});
}

// A stopped run leaves the installation as it was: the new files are all
// copied before any is switched in.
TEST_F(MobileUpgrade, StopDuringAnInstallationChangesNothingAndMakesNoShortcut)
{
    // onRow runs as each entry's row is shown; asking to stop at a.vif comes before any file has
    // been switched in.
    Package({HandheldFile("a.vif", "a"), HandheldFile("b.vif", "b"), HandheldFile("tolvik5.exe", "p")});
    ASSERT_TRUE(WriteFile(m_target + "tolvik5.exe", "installed"));
    m_job.mode = 1;
    m_view.onRow = [this](const QString& name) {
        if (name == "a.vif")
            m_run.RequestStop();
    };
    EXPECT_FALSE(Run());
    EXPECT_EQ(Tree(m_target), QStringList{"tolvik5.exe"});
    EXPECT_EQ(ReadFile(m_target + "tolvik5.exe"), "installed");
    EXPECT_EQ(Stamp(), "");
    EXPECT_FALSE(QFile::exists(m_shortcut));
    EXPECT_EQ(m_view.ended, 0);
    EXPECT_EQ(Boxes(), QStringList{HandheldText(IDS_PDA_CANCELLED)});
    // The stop request has been cleared by the time the worker returns.
    EXPECT_FALSE(m_run.StopRequested());
}

// A handheld too full, read-only, filled while the package goes in, or
// unplugged halfway with its mount point left behind: each ends with a
// message saying so, no stamp, the installation whole, and nothing written
// to the computer's own disk. Played through the probe, and on a real small
// volume too where this process may mount one.
TEST_F(MobileUpgrade, FullReadOnlyAndUnpluggedHandheldsStopWithTheInstallationWhole)
{
    // Each case gets its own device folder, handheld1, handheld2 and so on, so a volume left
    // broken by one case cannot affect the next.
    int n = 0;
    for (const deploytest::TroubleCase& c : deploytest::TroubleCases()) {
        SCOPED_TRACE(c.Name());
        const QString device = m_dir.filePath(QStringLiteral("handheld%1").arg(++n)) + u'/';
        const QString target = device + "Program Files/Tolvik5/";
        deploytest::TroubledVolume volume(c, device);
        ASSERT_TRUE(volume.Ready());
        ASSERT_TRUE(QDir().mkpath(target) && QDir().mkpath(device + "Windows/Start Menu/Programs"));
        // The checks read through volume.Held(), which keeps the content reachable after the
        // device path itself has been unplugged or made read-only.
        const QString held = volume.Held() + "Program Files/Tolvik5/";
        ASSERT_TRUE(WriteFile(target + "tolvik5.exe", "installed"));
        ASSERT_TRUE(WriteFile(m_update + "tolvik_update.old", EncodeUtf16Le("tolvik5.exe\n")));
        // Too small gets a 2 MiB file so the package cannot fit at all; the other cases use 100
        // KiB and have their trouble struck while it is written.
        const int bigSize = c.trouble == deploytest::Trouble::TooSmall ? 2 * 1024 * 1024 : 100 * 1024;
        Package({HandheldFile("tolvik5.exe", "new program"), HandheldFile("Model/big.bin", ziptest::NoiseBytes(bigSize, unsigned(n))),
                 HandheldFile("Model/c.vif", "c")});
        ASSERT_TRUE(volume.Prepare());
        FolderDeviceApi api(device);
        SeamScope<DeviceApi> scope(&api);
        m_view = MobileView();
        m_view.device = &api;
        m_view.onRow = [&](const QString& name) {
            // The trouble is struck only when big.bin's row appears, and striking it must succeed.
            EXPECT_TRUE(name != "Model/big.bin" || volume.Strike());
        };
        m_prompter.shown.clear();
        // Install mode also stages the shortcut: none may appear.
        m_job.mode = c.trouble == deploytest::Trouble::PulledOut ? 1 : 0;

        EXPECT_FALSE(Run());

        EXPECT_EQ(ReadFile(held + "tolvik5.exe"), "installed");
        EXPECT_FALSE(QFile::exists(held + "Model/c.vif"));
        EXPECT_EQ(ReadEntryList(m_update + "tolvik_update.old"), QStringList{"tolvik5.exe"});
        EXPECT_EQ(Stamp(), "");
        EXPECT_FALSE(QFile::exists(volume.Held() + "Windows/Start Menu/Programs/Tolvik5.lnk"));
        ASSERT_EQ(Boxes().size(), 1u);
        const QString told = Boxes()[0];
        switch (c.trouble) {
        case deploytest::Trouble::TooSmall:
            // section(u'%', 0, 0) keeps the text before the first placeholder, so the match does
            // not depend on the sizes filled in.
            EXPECT_TRUE(told.startsWith(HandheldText(IDS_PDA_NO_ROOM).section(u'%', 0, 0))) << told.toStdString();
            break;
        case deploytest::Trouble::ReadOnly:
            // A read-only device is reported with the installation folder, in device form with
            // backslashes.
            EXPECT_EQ(told, HandheldText(IDS_PDA_CANNOT_WRITE).arg("\\Program Files\\Tolvik5\\")) << told.toStdString();
            break;
        case deploytest::Trouble::FilledWhileWriting:
            // A device filled while writing is reported with the file being written when the space
            // ran out.
            EXPECT_EQ(told, HandheldText(IDS_PDA_CANNOT_WRITE).arg("\\Program Files\\Tolvik5\\Model\\big.bin"))
                << told.toStdString();
            break;
        case deploytest::Trouble::PulledOut:
            EXPECT_EQ(told, HandheldText(IDS_PDA_REMOVED)) << told.toStdString();
            // The mount point left behind lies on the computer's disk: nothing went there.
            EXPECT_TRUE(!c.real || Tree(device).isEmpty());
            break;
        }
        EXPECT_EQ(m_view.ended, 0);
        EXPECT_TRUE(m_view.enabled[IDOK]);
    }
}

// The installed program is started from the device folder, where the
// shortcut points, after the first installation and after an update. Packed
// set-user-id, it arrives executable but never set-user-id; data files stay
// plain.
TEST_F(MobileUpgrade, TheInstalledProgramStartsFromTheDeviceAfterInstallAndUpdate)
{
    // Exe names a shell script without an extension so the installed file can really be run.
    ASSERT_TRUE(WriteFile(m_update + "update.ini", "[Mobile]\r\nTitle=Tolvik5\r\nExe=tolvik5\r\n"));
    const QString marker = m_dir.filePath("started");
    const auto program = [&](const QByteArray& version) {
        ziptest::Entry e = HandheldFile("tolvik5", "#!/bin/sh\necho \"$0 " + version + "\" > '" + QFile::encodeName(marker) + "'\n");
        // The upper 16 bits carry the mode: 0104755 is a regular file, set-user-id, rwxr-xr-x.
        e.externalAttributes = 0104755u << 16;
        return e;
    };
    struct Step {
        int mode;
        QByteArray version;
    } steps[] = {{1, "first"}, {0, "updated"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.mode == 1 ? "install" : "update");
        Package({program(step.version), HandheldFile("Model/a.vif", "a")});
        m_job.mode = step.mode;
        m_view = MobileView();
        m_view.device = &m_api;
        QFile::remove(marker);

        ASSERT_TRUE(Run());

        // The shortcut's target, a quoted device path, names the program.
        const QString shortcut = QString::fromUtf8(ReadFile(m_shortcut)).section(u'#', 1);
        ASSERT_EQ(shortcut, "\"\\Program Files\\Tolvik5\\tolvik5\"");
        // mid(1).chopped(1) strips the quotes; LocalPath maps the device path to the file on the
        // local folder.
        const QString installed = m_api.LocalPath(shortcut.mid(1).chopped(1));
        ASSERT_EQ(installed, m_target + "tolvik5");
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(installed).constData(), &st), 0);
        // No set-user-id, set-group-id or sticky bit survives, but owner execute does; the data
        // file below has neither special nor execute bits.
        EXPECT_EQ(st.st_mode & 07000, 0u);
        EXPECT_EQ(st.st_mode & 0100, 0100u);
        ASSERT_EQ(::stat(QFile::encodeName(m_target + "Model/a.vif").constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07111, 0u);

        QProcess run;
        run.setWorkingDirectory(m_target);
        // The script writes "$0 version" to the marker, so its contents prove which file ran and
        // from which package.
        run.start(installed, {});
        ASSERT_TRUE(run.waitForFinished(-1)) << run.errorString().toStdString();
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), 0);
        EXPECT_EQ(ReadFile(marker).trimmed(), QFile::encodeName(installed) + " " + step.version);
    }
}

// A handheld unplugged at any moment of a run, its switch too, and then
// plugged in again: the next run on it rolls back what the cut switch left
// and leaves the installation whole and new.
TEST_F(MobileUpgrade, AHandheldUnpluggedAtAnyMomentIsWholeAfterTheNextRun)
{
    // pullAt is the probe's look at which the device is unplugged. The loop moves it one look
    // later each pass until a run completes with no pull, testing every moment of a run.
    deploytest::PullingVolume volume;
    volume.root = m_device;
    SeamScope<VolumeProbe> probe(&volume);
    Package({HandheldFile("Model/a.vif", "new a"), HandheldFile("Model/b.vif", "new b"), HandheldFile("tolvik5.exe", "new program")});
    const QStringList whole{"Model/", "Model/a.vif", "Model/b.vif", "custom.vif", "tolvik5.exe"};
    int cutSwitches = 0, pullsTried = 0;
    for (int pullAt = 0;; ++pullAt) {
        SCOPED_TRACE(pullAt);
        // Each pass starts from the same old installation: Model/old.vif is in the old list and
        // must go, and custom.vif is not listed and must stay.
        QDir(m_target).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_target + "Model"));
        ASSERT_TRUE(WriteFile(m_target + "Model/a.vif", "old a"));
        ASSERT_TRUE(WriteFile(m_target + "Model/old.vif", "old"));
        ASSERT_TRUE(WriteFile(m_target + "tolvik5.exe", "old program"));
        ASSERT_TRUE(WriteFile(m_target + "custom.vif", "the operator's"));
        ASSERT_TRUE(WriteFile(m_update + "tolvik_update.old", EncodeUtf16Le("Model/a.vif\nModel/old.vif\ntolvik5.exe\n")));
        volume.looks = 0;
        volume.pullAt = pullAt;
        {
            // A fresh device API for the run, dropped at the end of the block before the pull is
            // inspected and the device put back.
            FolderDeviceApi api(m_device);
            SeamScope<DeviceApi> scope(&api);
            m_view = MobileView();
            m_view.device = &api;
            Run();
        }
        const bool cut = volume.pulled;
        pullsTried += cut ? 1 : 0;
        // A journal left beside the target means the pull cut the switch itself; cutSwitches must
        // end above zero, so the rollback path is exercised.
        if (QFile::exists(m_target + ".tolvik_update.new.journal"))
            ++cutSwitches;
        volume.PutBack();
        if (!cut) {
            EXPECT_EQ(Tree(m_target), whole);
            break;
        }
        FolderDeviceApi api(m_device);
        SeamScope<DeviceApi> scope(&api);
        m_view = MobileView();
        m_view.device = &api;
        // The recovery run on the re-plugged device must roll back or finish the cut switch and
        // leave exactly the new tree.
        Run();
        EXPECT_EQ(Tree(m_target), whole);
        EXPECT_EQ(ReadFile(m_target + "tolvik5.exe"), "new program");
        // Bounds the search so a worker that looks at the volume endlessly cannot hang the test.
        ASSERT_LT(pullAt, 2000);
    }
    EXPECT_GT(cutSwitches, 0);
    RecordProperty("runs_cut", pullsTried);
    RecordProperty("switches_cut", cutSwitches);
}

// In install mode a handheld too full for the new installation beside the
// old one has it emptied first when the operator says so; told no, it is
// left as it was, with the message that there is no room.
TEST_F(MobileUpgrade, InstallModeOffersToEmptyTheFolderFirstWhenTheOldFilesAreInTheWay)
{
    // 450 KiB of room: the 300 KiB old file plus the 200 KiB new program would take 500 KiB, while
    // the program alone fits.
    deploytest::SizedVolume volume;
    volume.root = m_device;
    volume.capacity = 450 * 1024;
    SeamScope<VolumeProbe> probe(&volume);
    Package({HandheldFile("tolvik5.exe", ziptest::NoiseBytes(200 * 1024, 2))});
    m_job.mode = 1;
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        ASSERT_TRUE(WriteFile(m_target + "old.bin", ziptest::NoiseBytes(300 * 1024, 1)));
        m_prompter.shown.clear();
        m_prompter.answers = {answer};
        m_view = MobileView();
        m_view.device = &m_api;
        const bool done = Run();
        // The first box offers to empty the folder first; at least one more box follows, for
        // success or for no room.
        ASSERT_GE(Boxes().size(), 2u);
        EXPECT_TRUE(Boxes()[0].startsWith(HandheldText(IDS_PDA_ERASE_FIRST).section(u'%', 0, 0)));
        EXPECT_EQ(done, answer == IDYES);
        EXPECT_EQ(Tree(m_target), answer == IDYES ? QStringList{"tolvik5.exe"} : QStringList{"old.bin"});
        EXPECT_EQ(QFile::exists(m_shortcut), answer == IDYES);
    }
}

TEST_F(MobileUpgrade, TheDialogListsTheInstallationsOrEndsWithoutOne)
{
    // The dialog finds installations relative to the program folder set here.
    ProgramFolderScope folder(m_program);
    test::ScriptedPrompter prompter;
    SeamScope<Prompter> p(&prompter);
    {
        CMobileDeviceUpgradeDlg dlg;
        dlg.EnsureInitialized();
        auto* list = dlg.itemAs<QTreeWidget>(IDC_DEPLOY_TARGETS);
        ASSERT_EQ(list->topLevelItemCount(), 1);
        EXPECT_EQ(list->topLevelItem(0)->text(0), "Tolvik5");
        EXPECT_TRUE(dlg.IsItemEnabled(IDOK));
        EXPECT_EQ(dlg.GetTargetFolder(), "\\Program Files\\Tolvik5\\");
        EXPECT_TRUE(prompter.shown.empty());
    }
    // With the target folder gone there is nothing to upgrade: the dialog says so and ends
    // cancelled.
    ASSERT_TRUE(QDir(m_target).removeRecursively());
    CMobileDeviceUpgradeDlg dlg;
    dlg.EnsureInitialized();
    // The message is checked only once pending events have run.
    QCoreApplication::processEvents();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, HandheldText(IDS_PDA_NO_INSTALLATION));
    EXPECT_EQ(dlg.result(), IDCANCEL);
}

// Start asks the favourite makers, then the languages to copy; only the
// chosen languages' folders reach the handheld.
TEST_F(MobileUpgrade, StartCopiesTheLanguagesChosenInItsLanguageDialog)
{
    ProgramFolderScope folder(m_program);
    Package({HandheldFile("tolvik5.exe", "p"), HandheldFile("Language/De/x.dat", "de"), HandheldFile("language/en/y.dat", "en"),
             HandheldFile("language/jp/z.dat", "jp")});
    test::ScriptedPrompter prompter;
    prompter.answers = {IDYES};
    SeamScope<Prompter> p(&prompter);
    test::ScriptedDialogRunner runner;
    bool languagesCancelled = false;
    // Initializes each dialog the worker opens and answers it: the language dialog is cancelled,
    // or given its ticks; every other dialog is accepted.
    runner.handler = [&](QDialog& d) -> int {
        auto& dialog = static_cast<Dialog&>(d);
        dialog.EnsureInitialized();
        if (runner.classNames.back() == "CLanguageCopyDlg") {
            if (languagesCancelled) {
                dialog.SendCommand(IDCANCEL);
                return IDCANCEL;
            }
            // German and English ticked as the operator does.
            for (int check : {1262, 1269})
                if (auto* box = dialog.itemAs<QAbstractButton>(check))
                    box->click();
        }
        // The result is cleared first, so the value returned comes only from handling the OK
        // command.
        dialog.setResult(0);
        dialog.SendCommand(IDOK);
        return dialog.result();
    };
    SeamScope<DialogRunner> r(&runner);

    {
        // A cancelled language choice: both dialogs are still shown, but nothing is started and no
        // box appears.
        languagesCancelled = true;
        CMobileDeviceUpgradeDlg dlg;
        dlg.EnsureInitialized();
        dlg.SendCommand(IDOK);
        EXPECT_EQ(runner.classNames, (std::vector<QString>{"CFavoriteBlankMaker", "CLanguageCopyDlg"}));
        EXPECT_FALSE(dlg.Run().Busy()) << "a cancelled language choice starts nothing";
        EXPECT_TRUE(prompter.shown.empty());
    }

    languagesCancelled = false;
    runner.classNames.clear();
    CMobileDeviceUpgradeDlg dlg;
    dlg.EnsureInitialized();
    dlg.SendCommand(IDOK);
    // Until the worker is done and its thread object gone.
    ASSERT_TRUE(
        test::PumpUntil([&dlg] { return !dlg.Run().Busy() && WorkerThreadObjects() == 0; }));
    EXPECT_EQ(runner.classNames, (std::vector<QString>{"CFavoriteBlankMaker", "CLanguageCopyDlg"}));
    // The German choice is saved to the application profile as 1.
    EXPECT_EQ(Profile::App().GetInt("General", "CopyGerman", 0), 1);
    // The device's folders compare without regard to case: "language" is the "Language" made first.
    EXPECT_EQ(Tree(m_target), (QStringList{"Language/", "Language/De/", "Language/De/x.dat", "Language/en/",
                                           "Language/en/y.dat", "tolvik5.exe"}));
}
