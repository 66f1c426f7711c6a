#include "updater/updateworker.h"

#include "deploy/entrylist.h"
#include "deploy/packagesignature.h"
#include "deploy/signedpackage.h"
#include "deploy/utf16text.h"
#include "framework/privateprofile.h"
#include "framework/profile.h"
#include "framework/resource.h"
#include "tests/deploy/recordingview.h"
#include "tests/support/fakes.h"
#include "updater/updaterules.h"
#include "updater/updaterun.h"

#include "fakeserver.h"
#include "scratchvolume.h"
#include "zipbuilder.h"
#include "ziptools.h"
#include "tests/support/eventwait.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <cstdio>
#include <thread>

using namespace vm;
using ziptest::ReadFile;
using ziptest::Tree;
using ziptest::WriteFile;

namespace {

class UpdView : public deploytest::RecordingView<UpdaterView> {
public:
    int ended = 0;
    void EndDialog(int result) override { ended = result; }
};

ziptest::Entry File(const QByteArray& name, const QByteArray& data)
{
    ziptest::Entry e;
    e.name = name;
    e.data = data;
    return e;
}

// A program as a DOS or Windows archiver packs it: attributes, no mode.
ziptest::Entry DosFile(const QByteArray& name, const QByteArray& data)
{
    ziptest::Entry e = File(name, data);
    e.host = 0;
    e.externalAttributes = 0x20;
    return e;
}

QString Text(int id)
{
    EditionScope edition(Edition::Updater);
    return LoadString(id);
}

mode_t Mode(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

class Updater : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(m_update));
        ASSERT_TRUE(QDir().mkpath(m_web));
        ASSERT_TRUE(QDir().mkpath(m_outside));
        ASSERT_TRUE(WriteFile(m_outside + "victim.txt", "v"));
        Profile::UseFile(m_dir.filePath("profile.ini"));
        m_keys = MakeSigningKeyPair();
        ASSERT_TRUE(WriteFile(m_program + "package.pub", m_keys.publicKey));
        m_server.folder = m_web;
        ASSERT_TRUE(WriteFile(m_update + "update.ini",
                              "[Server]\r\nURL=http://updates.test/web\r\nFile1=vm_update.lcf\r\n"
                              "File3=vm_update.lcf.sig\r\n[Program]\r\nExe=/opt/velmor/velmor5\r\nTitle=Velmor\r\n"));
        m_job.paths = m_program;
        m_job.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        m_job.released = QDate(2026, 1, 1);
    }

    // The web folder's signed manifest, vouching for every file it holds
    // now, with the desktop package of the given date; also left in the
    // update folder, as the start-up leaves the one it accepted.
    void Vouch(const QString& release = QStringLiteral("12/11/2026 3:00:00 PM"))
    {
        QStringList files = QDir(m_web).entryList(QDir::Files);
        files.removeAll("server_update.ini");
        files.removeAll("server_update.ini.sig");
        ASSERT_TRUE(updatertest::PublishManifest(m_web, {{"VM", release}}, files, m_keys.secretKey));
        for (const QString name : {"server_update.ini", "server_update.ini.sig"}) {
            QFile::remove(m_update + name);
            ASSERT_TRUE(QFile::copy(m_web + name, m_update + name));
        }
    }
    // The package on the web folder with its signature by the given key.
    void Publish(const QByteArray& bytes, const QByteArray& secretKey)
    {
        ASSERT_TRUE(WriteFile(m_web + "vm_update.lcf", bytes));
        ASSERT_TRUE(WriteFile(m_web + "vm_update.lcf.sig", SignFile(m_web + "vm_update.lcf", secretKey)));
        Vouch();
    }
    void Publish(const QList<ziptest::Entry>& entries) { Publish(ziptest::Build(entries).bytes, m_keys.secretKey); }
    // What the last installation wrote.
    void Installed(const QStringList& lines)
    {
        ASSERT_TRUE(WriteFile(m_update + "vm_update.old", EncodeUtf16Le(lines.join(u'\n') + u'\n')));
    }
    void Run(bool realLauncher = false)
    {
        EditionScope edition(Edition::Updater);
        SeamScope<Prompter> p(&m_prompter);
        SeamScope<Sleeper> s(&m_sleeper);
        SeamScope<Launcher> l(realLauncher ? nullptr : &m_launcher);
        SeamScope<UpdateServer> u(&m_server);
        m_run.Start();
        UpdateThreadProc(m_view, m_job, m_run);
    }
    // The worker with these seams in place of the fixture's.
    void RunWith(Sleeper& sleeper, UpdateServer& server, Prompter& prompter)
    {
        EditionScope edition(Edition::Updater);
        SeamScope<Prompter> p(&prompter);
        SeamScope<Sleeper> s(&sleeper);
        SeamScope<Launcher> l(&m_launcher);
        SeamScope<UpdateServer> u(&server);
        m_run.Start();
        UpdateThreadProc(m_view, m_job, m_run);
    }
    void Reset()
    {
        m_prompter.shown.clear();
        m_prompter.answers = {IDYES};
        m_launcher.started.clear();
        m_server.fetched.clear();
        m_view = UpdView();
    }
    QStringList Boxes()
    {
        QStringList texts;
        for (const auto& b : m_prompter.shown)
            texts << b.text;
        return texts;
    }
    QString Stamp(const QString& key = "VM")
    {
        return GetPrivateProfileString("Update", key, "", m_update + "update.ini");
    }
    void ExpectIdle()
    {
        EXPECT_EQ(m_view.texts[IDOK], Text(IDS_START_UPDATING));
        EXPECT_TRUE(m_view.enabled[IDOK]);
        EXPECT_TRUE(m_view.enabled[IDCANCEL]);
        EXPECT_EQ(m_view.ended, 0);
        EXPECT_FALSE(m_run.Busy());
    }
    // The installation as it was before a run that must change nothing.
    void ExpectUntouched(const QString& program = "installed")
    {
        EXPECT_EQ(ReadFile(m_program + "velmor5"), program.toUtf8());
        EXPECT_EQ(ReadEntryList(m_update + "vm_update.old"), QStringList{"velmor5"});
        EXPECT_EQ(Stamp(), "");
        EXPECT_EQ(Stamp("VMRelease"), "");
        EXPECT_TRUE(m_launcher.started.empty());
        EXPECT_EQ(Tree(m_update).filter(QRegularExpression("^\\.(vm_update|fetch)")), QStringList());
        ExpectIdle();
    }

    QTemporaryDir m_dir;
    QString m_program = m_dir.filePath("program") + u'/';
    QString m_update = m_program + "update/";
    QString m_web = m_dir.filePath("web") + u'/';
    QString m_outside = m_dir.filePath("outside") + u'/';
    SigningKeyPair m_keys;
    UpdaterJob m_job;
    UpdateRun m_run;
    UpdView m_view;
    updatertest::FolderServer m_server;
    test::ScriptedPrompter m_prompter;
    test::RecordingSleeper m_sleeper;
    test::RecordingLauncher m_launcher;
};

} // namespace

TEST_F(Updater, ASignedPackageReplacesTheLastInstallationAndTheProgramStartsAgain)
{
    ASSERT_TRUE(QDir().mkpath(m_program + "old/deep"));
    ASSERT_TRUE(WriteFile(m_program + "old/deep/gone.dll", "old"));
    ASSERT_TRUE(WriteFile(m_program + "mine.txt", "kept"));
    ASSERT_TRUE(WriteFile(m_program + "velmor5", "old program"));
    Installed({"old/deep/gone.dll", "old/", "velmor5", "../outside/victim.txt", "/etc/hostname"});
    Publish({File("velmor5", "new program"), File("model/Arvena/AV21.vif", "key"), File("../outside/x", "bad"),
             File("/abs", "bad")});
    m_prompter.answers = {IDYES};

    Run();

    EXPECT_EQ(Tree(m_program).filter(QRegularExpression("^[^u]")),
              (QStringList{"mine.txt", "model/", "model/Arvena/", "model/Arvena/AV21.vif", "package.pub", "velmor5"}));
    EXPECT_EQ(ReadFile(m_program + "velmor5"), "new program");
    EXPECT_EQ(Tree(m_outside), QStringList{"victim.txt"});
    EXPECT_EQ(ReadEntryList(m_update + "vm_update.old"), (QStringList{"velmor5", "model/Arvena/AV21.vif"}));
    EXPECT_EQ(m_server.fetched, (QStringList{"vm_update.lcf", "vm_update.lcf.sig"}));
    EXPECT_EQ(Boxes(), (QStringList{Text(IDS_ASK_UPDATE), Text(IDS_UPDATE_COMPLETED)}));
    EXPECT_TRUE(m_prompter.shown[1].type & MB_SYSTEMMODAL);
    ASSERT_EQ(m_launcher.started.size(), 1u);
    EXPECT_EQ(m_launcher.started[0].first, "/opt/velmor/velmor5");
    EXPECT_EQ(m_view.ended, IDOK);
    EXPECT_FALSE(Stamp().isEmpty());
    EXPECT_NE(Stamp(), "Invalid DateTime");
    // The package's own date, so that an older one is never taken again.
    EXPECT_EQ(Stamp("VMRelease"), "12/11/2026 3:00:00 PM");
    EXPECT_EQ(m_view.Rows(), (QStringList{"velmor5|Completed", "model/Arvena/AV21.vif|Completed",
                                          Text(IDS_DELETING_OLD) + "|", Text(IDS_UPDATE_COMPLETED) + "|"}));
    EXPECT_EQ(m_sleeper.Pauses(), (std::vector<int>{1000, 1000, 2000, 1000}));
    // Nothing of the run is left in the update folder but the locks of the installation.
    EXPECT_EQ(Tree(m_update).filter(QRegularExpression("^\\.(?!lock\\.)")), QStringList());
}

// A file may bring no more than the signed manifest says it holds; the
// server's transfer is stopped there (a file the manifest does not name is
// not asked for at all).
TEST_F(Updater, EveryFileMayBringOnlyTheSizeTheManifestAnnounces)
{
    ASSERT_TRUE(WriteFile(m_program + "velmor5", "installed"));
    Installed({"velmor5"});
    Publish({File("velmor5", "new program")});
    m_prompter.answers = {IDYES};
    Run();
    EXPECT_EQ(m_server.limits.value("vm_update.lcf"), QFileInfo(m_web + "vm_update.lcf").size());
    EXPECT_EQ(m_server.limits.value("vm_update.lcf.sig"), QFileInfo(m_web + "vm_update.lcf.sig").size());

    ASSERT_TRUE(WriteFile(m_program + "velmor5", "installed"));
    Installed({"velmor5"});
    ASSERT_TRUE(WriteFile(m_web + "unnamed.txt", "not in the manifest"));
    WritePrivateProfileString("Server", "File1", "unnamed.txt", m_update + "update.ini");
    Reset();
    Run();
    EXPECT_EQ(m_server.fetched, QStringList());
    EXPECT_FALSE(QFile::exists(m_update + "unnamed.txt"));
    EXPECT_EQ(ReadFile(m_program + "velmor5"), "installed");
    EXPECT_EQ(Boxes().last(), Text(IDS_DOWNLOAD_FAILED));
}

// Before anything is deleted or written, the package must carry a good
// signature by the installation's key (the manifest vouches for whatever the
// web folder holds here, so only the signature can refuse it); the refusal
// says so, also after a large download.
TEST_F(Updater, APackageThatFailsItsSignatureIsNeverApplied)
{
    const QByteArray package = ziptest::Build({File("velmor5", "evil")}).bytes;
    const SigningKeyPair other = MakeSigningKeyPair();
    struct Case {
        const char* what;
        std::function<void()> publish;
    } cases[] = {
        {"missing", [&] {
             Publish(package, m_keys.secretKey);
             WritePrivateProfileString("Server", "File3", "", m_update + "update.ini");
         }},
        {"changed", [&] {
             Publish(package, m_keys.secretKey);
             WriteFile(m_web + "vm_update.lcf", package + "x");
             Vouch();
         }},
        {"other key", [&] { Publish(package, other.secretKey); }},
        {"other key, after a large download", [&] {
             ziptest::Entry large = File("model/keys.bin", ziptest::NoiseBytes(24 << 20, 5));
             large.method = 0;
             Publish(ziptest::Build({File("velmor5", "evil"), large}).bytes, other.secretKey);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(m_update + "vm_update.lcf.sig");
        ASSERT_TRUE(WriteFile(m_program + "velmor5", "installed"));
        Installed({"velmor5"});
        c.publish();
        Reset();

        Run();

        EXPECT_EQ(Boxes(), (QStringList{Text(IDS_ASK_UPDATE), Text(IDS_NOT_SIGNED).arg(m_server.url + "vm_update.lcf")}));
        ExpectUntouched();
    }
}

// Every fetched file must be the one the signed manifest names: one that
// differs, one it does not name, or a manifest not signed with the
// installation's key replaces nothing in the update folder.
TEST_F(Updater, AFileTheSignedManifestDoesNotVouchForReplacesNothing)
{
    const SigningKeyPair other = MakeSigningKeyPair();
    // A manifest whose signature no longer fits is named.
    const QString unsigned_ = Text(IDS_NOT_SIGNED).arg(m_update + "server_update.ini");
    struct Case {
        const char* what;
        std::function<void()> publish;
        QString box;
    } cases[] = {
        {"changed after the manifest",
         [&] { WriteFile(m_web + "vm_update.lcf", ziptest::Build({File("velmor5", "evil")}).bytes); },
         Text(IDS_DOWNLOAD_FAILED)},
        {"cut short", [&] { WriteFile(m_web + "vm_update.lcf", ReadFile(m_web + "vm_update.lcf").left(40)); },
         Text(IDS_DOWNLOAD_FAILED)},
        {"not in the manifest",
         [&] {
             WriteFile(m_web + "extra.txt", "extra");
             WritePrivateProfileString("Server", "File2", "extra.txt", m_update + "update.ini");
         },
         Text(IDS_DOWNLOAD_FAILED)},
        {"manifest by another key",
         [&] {
             WriteFile(m_update + "server_update.ini.sig", SignFile(m_update + "server_update.ini", other.secretKey));
         },
         unsigned_},
        {"manifest changed",
         [&] {
             const QString entry = "1 " + QString(64, u'0');
             WritePrivateProfileString("Files", "vm_update.lcf", entry, m_update + "server_update.ini");
         },
         unsigned_},
    };
    const QByteArray previous = ziptest::Build({File("velmor5", "the package before")}).bytes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFile(m_update + "update.ini",
                              "[Server]\r\nURL=http://updates.test/web\r\nFile1=vm_update.lcf\r\n"
                              "File3=vm_update.lcf.sig\r\n"));
        ASSERT_TRUE(WriteFile(m_update + "vm_update.lcf", previous));
        ASSERT_TRUE(WriteFile(m_program + "velmor5", "installed"));
        Installed({"velmor5"});
        Publish({File("velmor5", "new program")});
        c.publish();
        Reset();

        Run();

        EXPECT_EQ(ReadFile(m_update + "vm_update.lcf"), previous);
        EXPECT_FALSE(QFile::exists(m_update + "extra.txt"));
        EXPECT_EQ(Boxes().last(), c.box);
        ExpectUntouched();
    }
}

// A package older than the installed one, though validly signed and
// announced by a validly signed manifest, is never taken: not at the start,
// where its manifest does not even replace the one there, nor by the worker.
TEST_F(Updater, AnOlderSignedPackageIsRefused)
{
    ASSERT_TRUE(WriteFile(m_program + "velmor5", "installed"));
    Installed({"velmor5"});
    Publish({File("velmor5", "new")});
    const QByteArray accepted = ReadFile(m_update + "server_update.ini");
    // What the installed package's manifest said; the installation date is gone.
    ASSERT_TRUE(WritePrivateProfileString("Update", "VMRelease", "12/11/2026 3:00:00 PM", m_update + "update.ini"));

    SeamScope<UpdateServer> u(&m_server);
    Vouch("6/1/2026 9:00:00 AM");
    QFile::remove(m_update + "server_update.ini");
    ASSERT_TRUE(WriteFile(m_update + "server_update.ini", accepted));
    EXPECT_FALSE(IsNewerUpdateAvailable(m_program, m_job.locale, m_job.released));
    EXPECT_EQ(ReadFile(m_update + "server_update.ini"), accepted);
    // The same package dated later is offered.
    Vouch("12/12/2026 9:00:00 AM");
    EXPECT_TRUE(IsNewerUpdateAvailable(m_program, m_job.locale, m_job.released));

    // The worker holds to the same rule.
    Vouch("6/1/2026 9:00:00 AM");
    Reset();
    Run();
    EXPECT_EQ(ReadFile(m_program + "velmor5"), "installed");
    EXPECT_EQ(Boxes().last(), Text(IDS_DOWNLOAD_FAILED));
    EXPECT_TRUE(m_server.fetched.isEmpty());
    EXPECT_EQ(Stamp(), "");
    ExpectIdle();
}

// A program packed on Unix keeps its execute bits, one packed on DOS or
// Windows those of the program it replaces; either way the updated program
// starts again. Started for real, it leaves a mark that it ran.
TEST_F(Updater, TheUpdatedProgramKeepsItsExecuteBitAndStarts)
{
    const QString source = m_dir.filePath("source") + u'/';
    ASSERT_TRUE(QDir().mkpath(source));
    const QString marker = m_dir.filePath("started");
    const QByteArray script = "#!/bin/sh\necho \"$0\" > '" + QFile::encodeName(marker) + "'\n";
    ASSERT_TRUE(WriteFile(source + "velmor5", script));
    ASSERT_TRUE(QFile::setPermissions(source + "velmor5", QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                              | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                              | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                              | QFileDevice::ExeOther));
    ASSERT_TRUE(ziptest::Run("zip", {"-q", m_dir.filePath("infozip.zip"), "velmor5"}, source));
    ASSERT_TRUE(WritePrivateProfileString("Program", "Exe", m_program + "velmor5", m_update + "update.ini"));
    struct Case {
        const char* what;
        QByteArray package;
        bool installedBefore;
    } cases[] = {
        {"packed on Unix", ReadFile(m_dir.filePath("infozip.zip")), false},
        {"packed on DOS over the installed program", ziptest::Build({DosFile("velmor5", script)}).bytes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(marker);
        QFile::remove(m_program + "velmor5");
        if (c.installedBefore) {
            ASSERT_TRUE(WriteFile(m_program + "velmor5", "#!/bin/sh\nexit 1\n"));
            const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
            ASSERT_TRUE(QFile::setPermissions(m_program + "velmor5", owner));
        }
        Publish(c.package, m_keys.secretKey);
        Reset();

        Run(true);

        EXPECT_EQ(m_view.ended, IDOK);
        EXPECT_NE(Mode(m_program + "velmor5") & 0100, 0u);
        EXPECT_EQ(Mode(m_program + "velmor5") & 06000, 0u);
        ASSERT_EQ(Boxes(), (QStringList{Text(IDS_ASK_UPDATE), Text(IDS_UPDATE_COMPLETED)}));
        // Bounded only so that a program that never starts fails the test.
        const QDeadlineTimer limit(vm::test::kEventWaitMs);
        while (!QFile::exists(marker) && !limit.hasExpired())
            QThread::msleep(5);
        EXPECT_EQ(ReadFile(marker).trimmed(), QFile::encodeName(m_program + "velmor5"));
    }
}

// An installation that worked but whose program cannot be started is
// reported, not passed over in silence.
TEST_F(Updater, AProgramThatDoesNotStartAgainIsReported)
{
    // Packed on Windows with no program before it to take a mode from.
    Publish({DosFile("velmor5", "#!/bin/sh\nexit 0\n")});
    ASSERT_TRUE(WritePrivateProfileString("Program", "Exe", m_program + "velmor5", m_update + "update.ini"));
    Reset();

    Run(true);

    const QString failed = Text(IDS_RESTART_FAILED).arg(m_program + "velmor5");
    EXPECT_EQ(Boxes(), (QStringList{Text(IDS_ASK_UPDATE), Text(IDS_UPDATE_COMPLETED), failed}));
    EXPECT_EQ(m_view.Rows().last(), failed + "|");
    EXPECT_EQ(ReadFile(m_program + "velmor5"), "#!/bin/sh\nexit 0\n");
    EXPECT_EQ(m_view.ended, IDOK);
}

// An installation that fails halfway, because an entry is damaged or the
// disk fills up, leaves the installed program whole and unstamped.
TEST_F(Updater, AnInstallationThatFailsHalfwayLeavesTheOldOneWhole)
{
    ziptest::Entry damaged = File("model/b.vif", "b");
    damaged.crc = 0x12345678u;
    ASSERT_TRUE(WriteFile(m_program + "velmor5", "installed"));
    Installed({"velmor5"});
    Publish({File("velmor5", "new"), damaged, File("model/c.vif", "c")});
    Reset();
    Run();
    ExpectUntouched();
    EXPECT_EQ(Boxes().last(), Text(IDS_INSTALL_DAMAGED).arg("model/b.vif"));
    EXPECT_FALSE(QFile::exists(m_program + "model"));

    if (!deploytest::ScratchVolume::CanMount())
        return;
    // A program folder on a small volume that the package does not fit.
    deploytest::ScratchVolume volume;
    const QString program = m_dir.filePath("small") + u'/';
    ASSERT_TRUE(volume.Mount(program, 1024 * 1024));
    ASSERT_TRUE(QDir().mkpath(program + "update"));
    for (const QString name : {"update/update.ini", "update/vm_update.old", "package.pub", "velmor5"})
        ASSERT_TRUE(QFile::copy(m_program + name, program + name));
    m_job.paths = program;
    m_update = program + "update/";
    Publish({File("velmor5", "new"), File("model/big.bin", ziptest::NoiseBytes(600 * 1024, 7))});
    Reset();
    Run();
    EXPECT_EQ(Boxes().last(), Text(IDS_INSTALL_CANNOT_WRITE).arg("model/big.bin"));
    EXPECT_EQ(ReadFile(program + "velmor5"), "installed");
    EXPECT_EQ(ReadEntryList(m_update + "vm_update.old"), QStringList{"velmor5"});
    EXPECT_FALSE(QFile::exists(program + "model"));
    EXPECT_EQ(Stamp(), "");
}

TEST_F(Updater, APackageThatCannotBeOpenedLeavesTheInstallationAlone)
{
    Publish("not an archive", m_keys.secretKey);
    ASSERT_TRUE(WriteFile(m_program + "velmor5", "installed"));
    Installed({"velmor5"});
    m_prompter.answers = {IDYES};
    Run();
    EXPECT_EQ(Boxes().last(), Text(IDS_INSTALL_DAMAGED).arg("vm_update.lcf"));
    ExpectUntouched();
}

TEST_F(Updater, NoMeansTheWindowClosesAndNothingIsFetched)
{
    m_prompter.answers = {IDNO};
    Run();
    EXPECT_EQ(m_view.ended, IDCANCEL);
    EXPECT_TRUE(m_server.fetched.isEmpty());
    EXPECT_TRUE(m_launcher.started.empty());
}

TEST_F(Updater, WithoutInternetTheWindowReturnsToIdle)
{
    m_server.reachable = false;
    m_prompter.answers = {IDYES};
    Run();
    EXPECT_EQ(Boxes().last(), Text(IDS_NO_INTERNET));
    EXPECT_TRUE(m_server.fetched.isEmpty());
    ExpectIdle();
}

TEST_F(Updater, AFailedDownloadEndsTheFetchingAndInstallsNothing)
{
    ASSERT_TRUE(WriteFile(m_web + "a.txt", "a"));
    Publish({File("velmor5", "new")});
    ASSERT_TRUE(WriteFile(m_update + "update.ini",
                          "[Server]\r\nURL=http://updates.test/web/\r\nFile1=a.txt\r\nFile5=vm_update.lcf\r\n"
                          "File6=vm_update.lcf.sig\r\n"));
    m_server.failing = {"vm_update.lcf"};
    m_prompter.answers = {IDYES};
    Run();
    EXPECT_EQ(m_server.fetched, (QStringList{"a.txt", "vm_update.lcf"}));
    EXPECT_EQ(m_view.Rows(), (QStringList{"a.txt|" + Text(IDS_COMPLETED), "vm_update.lcf|" + Text(IDS_FAILED),
                                          Text(IDS_FAILED) + "|"}));
    EXPECT_EQ(m_view.percents, (QStringList{"0%", "33%", "67%"}));
    EXPECT_FALSE(QFile::exists(m_program + "velmor5"));
    // What came before the failure is not kept either.
    EXPECT_FALSE(QFile::exists(m_update + "a.txt"));
    EXPECT_EQ(Boxes().last(), Text(IDS_DOWNLOAD_FAILED));
    ExpectIdle();
}

TEST_F(Updater, ANameThatWouldLeaveTheUpdateFolderIsNotFetched)
{
    Publish({File("velmor5", "new")});
    ASSERT_TRUE(WriteFile(m_update + "update.ini",
                          "[Server]\r\nURL=http://updates.test/web/\r\nFile1=../../outside/victim.txt\r\n"));
    m_prompter.answers = {IDYES};
    Run();
    EXPECT_TRUE(m_server.fetched.isEmpty());
    EXPECT_EQ(ReadFile(m_outside + "victim.txt"), "v");
    EXPECT_EQ(Boxes().last(), Text(IDS_DOWNLOAD_FAILED));
}

TEST_F(Updater, StopBetweenDownloadsEndsWithTheCancelNoticeAndReplacesNothing)
{
    ASSERT_TRUE(WriteFile(m_update + "vm_update.lcf", "the package before"));
    Publish({File("velmor5", "new")});
    m_server.afterFetch = [this](const QString&) { m_run.RequestStop(); };
    m_prompter.answers = {IDYES};
    Run();
    EXPECT_EQ(m_server.fetched, QStringList{"vm_update.lcf"});
    EXPECT_EQ(ReadFile(m_update + "vm_update.lcf"), "the package before");
    EXPECT_FALSE(QFile::exists(m_program + "velmor5"));
    EXPECT_EQ(Boxes().last(), Text(IDS_UPDATE_CANCELED));
    EXPECT_EQ(m_view.Rows().last(), Text(IDS_UPDATE_CANCELED) + "|");
    ExpectIdle();
}

// A server that stalls in the middle of the package: Stop, pressed from the
// window's thread, ends the transfer under way at once and the run says it
// was cancelled; a server that trickles fails the run with a message saying
// so. Neither replaces anything.
TEST_F(Updater, StopDuringAStalledDownloadEndsItAndATrickleFailsIt)
{
    class Stalling : public updatertest::FolderServer {
    public:
        bool trickle = false;
        std::atomic<bool> waiting{false};
        bool DownloadAtMost(const QString& address, const QString& file, qint64 maxBytes,
                            TransferControl* control) override
        {
            if (!address.endsWith("vm_update.lcf") || !control)
                return FolderServer::DownloadAtMost(address, file, maxBytes, control);
            if (trickle) {
                control->SetEnded(TransferControl::End::TooSlow);
                return false;
            }
            waiting = true;
            while (!control->StopRequested())
                QThread::msleep(1);
            control->SetEnded(TransferControl::End::Stopped);
            return false;
        }
    };
    ASSERT_TRUE(WriteFile(m_update + "vm_update.lcf", "the package before"));
    Publish({File("velmor5", "new")});
    m_prompter.answers = {IDYES};
    Stalling stalling;
    stalling.folder = m_web;
    SeamScope<UpdateServer> u(&stalling);
    std::atomic<bool> ended{false};
    std::thread window([&] {
        while (!stalling.waiting && !ended)
            QThread::msleep(1);
        m_run.RequestStop();
    });
    m_run.Start();
    {
        EditionScope edition(Edition::Updater);
        SeamScope<Prompter> p(&m_prompter);
        SeamScope<Sleeper> s(&m_sleeper);
        UpdateThreadProc(m_view, m_job, m_run);
    }
    ended = true;
    window.join();
    EXPECT_TRUE(stalling.waiting);
    EXPECT_EQ(ReadFile(m_update + "vm_update.lcf"), "the package before");
    EXPECT_EQ(Boxes().last(), Text(IDS_UPDATE_CANCELED));
    ExpectIdle();

    Reset();
    stalling.trickle = true;
    m_run.Start();
    {
        EditionScope edition(Edition::Updater);
        SeamScope<Prompter> p(&m_prompter);
        SeamScope<Sleeper> s(&m_sleeper);
        UpdateThreadProc(m_view, m_job, m_run);
    }
    EXPECT_EQ(Boxes().last(), Text(IDS_TOO_SLOW).arg("vm_update.lcf"));
    EXPECT_EQ(ReadFile(m_update + "vm_update.lcf"), "the package before");
    ExpectIdle();
}

// Stopped while the package goes in: the installation stays as it was.
TEST_F(Updater, StopDuringTheInstallationLeavesTheOldOneWhole)
{
    ASSERT_TRUE(WriteFile(m_program + "velmor5", "installed"));
    Installed({"velmor5"});
    Publish({File("velmor5", "new"), File("model/a.vif", "a"), File("model/b.vif", "b")});
    Reset();
    m_view.onRow = [this](const QString& name) {
        if (name == "model/a.vif")
            m_run.RequestStop();
    };
    Run();
    EXPECT_EQ(Boxes().last(), Text(IDS_UPDATE_CANCELED));
    EXPECT_FALSE(QFile::exists(m_program + "model"));
    ExpectUntouched();
}

// The installation tells a stop from a failure: the caller says the run
// was cancelled for the one and names what failed for the other.
TEST_F(Updater, TheInstallationSaysWhetherItWasStoppedOrFailed)
{
    using Outcome = InstallResult::Outcome;
    struct Case {
        const char* name;
        QByteArray package;
        const char* stopAt; // the entry whose row asks for a stop
        Outcome outcome;
        QString failure;
    };
    const QByteArray zip = ziptest::Build({File("velmor5", "new"), File("model/a.vif", "a")}).bytes;
    const Case cases[] = {
        {"whole", zip, nullptr, Outcome::Installed, {}},
        {"stopped", zip, "model/a.vif", Outcome::Stopped, {}},
        {"damaged", "not an archive", nullptr, Outcome::Failed, Text(IDS_INSTALL_DAMAGED).arg("vm_update.lcf")},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFile(m_program + "velmor5", "installed"));
        Installed({"velmor5"});
        const QString path = m_update + "vm_update.lcf";
        ASSERT_TRUE(WriteFile(path, c.package));
        ASSERT_TRUE(WriteFile(path + ".sig", SignFile(path, m_keys.secretKey)));
        SignedPackage package;
        ASSERT_EQ(package.OpenForInstallation(path, m_program), SignatureResult::Good) << c.name;
        Reset();
        m_view.onRow = [&](const QString& name) {
            if (c.stopAt && name == c.stopAt)
                m_run.RequestStop();
        };
        m_run.Start();
        EditionScope edition(Edition::Updater);
        const InstallResult result = InstallPackage(m_view, m_job.paths, package, m_run);
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        EXPECT_EQ(result.failure, c.failure) << c.name;
        EXPECT_EQ(ReadFile(m_program + "velmor5"), c.outcome == Outcome::Installed ? "new" : "installed") << c.name;
        m_run.Idle();
    }
}

TEST_F(Updater, OnlyFile1AndFile5GiveHalfThenAll)
{
    ASSERT_TRUE(WriteFile(m_update + "update.ini",
                          "[Server]\r\nURL=http://updates.test/web/\r\nFile1=a.txt\r\nFile5=b.txt\r\n"));
    ASSERT_TRUE(WriteFile(m_web + "a.txt", "a"));
    ASSERT_TRUE(WriteFile(m_web + "b.txt", "b"));
    Vouch();
    m_prompter.answers = {IDYES};
    Run();
    EXPECT_EQ(m_view.percents.mid(0, 3), (QStringList{"0%", "50%", "100%"}));
    EXPECT_EQ(ReadFile(m_update + "b.txt"), "b");
}

// An installation this updater never updated takes the day its programs were
// released as the installed package's: an older signed package is refused
// there too, and the real newer one is still offered.
TEST_F(Updater, AFreshInstallationRefusesAPackageOlderThanItsRelease)
{
    ASSERT_TRUE(WriteFile(m_program + "velmor5", "installed"));
    Installed({"velmor5"});
    Publish({File("velmor5", "old")});
    m_job.released = QDate(2026, 12, 12);
    SeamScope<UpdateServer> u(&m_server);
    EXPECT_FALSE(IsNewerUpdateAvailable(m_program, m_job.locale, m_job.released));
    Reset();
    Run();
    EXPECT_EQ(Boxes().last(), Text(IDS_DOWNLOAD_FAILED));
    ExpectUntouched();

    Vouch("12/12/2026 9:00:00 AM");
    EXPECT_TRUE(IsNewerUpdateAvailable(m_program, m_job.locale, m_job.released));
}

TEST_F(Updater, TheStartUpChecksReadTheSignedManifest)
{
    EditionScope edition(Edition::Updater);
    SeamScope<Prompter> p(&m_prompter);
    SeamScope<UpdateServer> u(&m_server);
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    EXPECT_TRUE(IsUpdateServerReachable(m_program));
    // No manifest on the web folder: no update.
    EXPECT_FALSE(IsNewerUpdateAvailable(m_program, locale, m_job.released));
    // Nothing installed yet: an update as soon as a signed manifest comes.
    ASSERT_TRUE(updatertest::PublishManifest(m_web, {{"VM", "12/11/2026 3:00:00 PM"}}, {}, m_keys.secretKey));
    EXPECT_TRUE(IsNewerUpdateAvailable(m_program, locale, m_job.released));
    EXPECT_EQ(ReadFile(m_update + "server_update.ini"), ReadFile(m_web + "server_update.ini"));
    ASSERT_TRUE(WritePrivateProfileString("Update", "VM", "12/10/2026 3:00:01 PM", m_update + "update.ini"));
    EXPECT_FALSE(IsNewerUpdateAvailable(m_program, locale, m_job.released));
    // A manifest that is not signed by the installation's key is not taken.
    ASSERT_TRUE(updatertest::PublishManifest(m_web, {{"VM", "12/20/2026 3:00:00 PM"}}, {},
                                             MakeSigningKeyPair().secretKey));
    EXPECT_TRUE(m_prompter.shown.empty());
    EXPECT_FALSE(IsNewerUpdateAvailable(m_program, locale, m_job.released));
    // ... and named, not passed over as "no update".
    ASSERT_EQ(m_prompter.shown.size(), 1u);
    EXPECT_EQ(m_prompter.shown[0].text, Text(IDS_NOT_SIGNED).arg(m_server.url + "server_update.ini"));
    EXPECT_EQ(GetPrivateProfileString("Update", "VM", "", m_update + "server_update.ini"), "12/11/2026 3:00:00 PM");
    ASSERT_TRUE(WritePrivateProfileString("Server", "URL", "", m_update + "update.ini"));
    EXPECT_FALSE(IsUpdateServerReachable(m_program));
}

// The dates of an installation are written, and read back, before anything
// calls it complete. An update folder that fills up, or turns read-only,
// just as the package goes in: no "completed", the operator is told which
// file did not take them, and "update.ini" keeps both dates as they were
// (neither the installation date nor the release the next runs keep to).
// The program installed is started, as after any installation.
TEST_F(Updater, DatesThatCannotBeWrittenAreSaidBeforeAnythingIsCalledComplete)
{
    if (!deploytest::ScratchVolume::CanMount())
        GTEST_SKIP() << "this process cannot mount the small volume the update folder needs";
    const struct {
        const char* what;
        std::function<bool(deploytest::ScratchVolume&)> strike;
    } cases[] = {
        {"full", [](deploytest::ScratchVolume& v) {
             v.Fill();
             return true;
         }},
        {"read-only", [](deploytest::ScratchVolume& v) { return v.MakeReadOnly(); }},
    };
    const QByteArray ini = ReadFile(m_update + "update.ini");
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An installation on a small volume of its own, its update folder in it.
        deploytest::ScratchVolume volume;
        const QString program = m_dir.filePath(QStringLiteral("small%1").arg(++n)) + u'/';
        ASSERT_TRUE(volume.Mount(program, 2 << 20));
        m_job.paths = program;
        m_update = program + "update/";
        ASSERT_TRUE(QDir().mkpath(m_update));
        ASSERT_TRUE(WriteFile(m_update + "update.ini", ini));
        ASSERT_TRUE(WriteFile(program + "package.pub", m_keys.publicKey));
        ASSERT_TRUE(WriteFile(program + "velmor5", "installed"));
        Installed({"velmor5"});
        Publish({File("velmor5", "new program")});
        Reset();
        bool struck = false;
        // The new files are in place and the old ones gone when Stop is
        // disabled for good.
        m_view.onEnable = [&](int id, bool enable) {
            if (id == IDOK && !enable && !struck)
                struck = c.strike(volume);
        };

        Run();

        EXPECT_TRUE(struck);
        EXPECT_EQ(ReadFile(program + "velmor5"), "new program");
        const QString told = Text(IDS_DATES_NOT_WRITTEN).arg(m_update + "update.ini");
        EXPECT_EQ(Boxes(), (QStringList{Text(IDS_ASK_UPDATE), told}));
        EXPECT_FALSE(m_view.Rows().contains(Text(IDS_UPDATE_COMPLETED) + "|"));
        EXPECT_EQ(Stamp(), "");
        EXPECT_EQ(Stamp("VMRelease"), "");
        EXPECT_EQ(ReadFile(m_update + "update.ini"), ini);
        ASSERT_EQ(m_launcher.started.size(), 1u);
        EXPECT_EQ(m_view.ended, IDOK);
    }
}

// The manifest the start-up took is the one the run keeps to; when it is
// gone from the update folder as the operator asks for the update, it is
// fetched, and a web folder that does not give one, or gives one another key
// signed, is named.
TEST_F(Updater, AManifestGoneWhenTheOperatorAsksIsFetchedOrItsFailureNamed)
{
    const SigningKeyPair other = MakeSigningKeyPair();
    const struct {
        const char* what;
        std::function<void()> web;
        QString box; // empty: installed
    } cases[] = {
        {"none on the web folder",
         [&] {
             QFile::remove(m_web + "server_update.ini");
             QFile::remove(m_web + "server_update.ini.sig");
         },
         Text(IDS_LIST_NOT_FETCHED).arg(m_server.url + "server_update.ini")},
        {"signed by another key",
         [&] {
             ASSERT_TRUE(WriteFile(m_web + "server_update.ini.sig", SignFile(m_web + "server_update.ini", other.secretKey)));
         },
         Text(IDS_NOT_SIGNED).arg(m_server.url + "server_update.ini")},
        {"signed by the maker", [] {}, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFile(m_program + "velmor5", "installed"));
        Installed({"velmor5"});
        Publish({File("velmor5", "new program")});
        ASSERT_TRUE(QFile::remove(m_update + "server_update.ini"));
        c.web();
        Reset();

        Run();

        if (c.box.isEmpty()) {
            EXPECT_EQ(ReadFile(m_program + "velmor5"), "new program");
            EXPECT_EQ(ReadFile(m_update + "server_update.ini"), ReadFile(m_web + "server_update.ini"));
            continue;
        }
        EXPECT_EQ(Boxes().last(), c.box);
        EXPECT_FALSE(QFile::exists(m_update + "server_update.ini"));
        ExpectUntouched();
    }
}

// Each pause before the installation gives way to a stop: it is taken as a
// pause a stop ends, and the stop ends it and the run, which installs
// nothing and says it was cancelled.
TEST_F(Updater, EveryPauseBeforeTheInstallationGivesWayToAStop)
{
    class StopInPause : public test::RecordingSleeper {
    public:
        UpdateRun* run = nullptr;
        int stopAt = 0;
        int pauses = 0;
        bool gaveWay = false;
        void SleepUnless(int ms, const std::function<bool()>& stopped) override
        {
            if (++pauses == stopAt) {
                run->RequestStop();
                gaveWay = stopped();
            }
            Sleep(ms);
        }
    };
    for (int stopAt = 1; stopAt <= 3; ++stopAt) {
        SCOPED_TRACE(stopAt);
        ASSERT_TRUE(WriteFile(m_program + "velmor5", "installed"));
        Installed({"velmor5"});
        Publish({File("velmor5", "new program")});
        Reset();
        StopInPause sleeper;
        sleeper.run = &m_run;
        sleeper.stopAt = stopAt;
        RunWith(sleeper, m_server, m_prompter);
        EXPECT_TRUE(sleeper.gaveWay);
        EXPECT_EQ(sleeper.pauses, stopAt);
        EXPECT_EQ(Boxes().last(), Text(IDS_UPDATE_CANCELED));
        ExpectUntouched();
    }
}

namespace {

// What this process has read so far, all its threads together.
qint64 BytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// The web folder on the disk, reached through the network server's "file:"
// addresses, with a look at each transfer before it begins and after it ends.
class WatchedWebFolder : public NetworkUpdateServer {
public:
    std::function<void(const QString& name)> before;
    std::function<void(const QString& name)> after;
    bool DownloadAtMost(const QString& url, const QString& file, qint64 maxBytes, TransferControl* control) override
    {
        const QString name = url.mid(url.lastIndexOf(u'/') + 1);
        if (before)
            before(name);
        const bool ok = NetworkUpdateServer::DownloadAtMost(url, file, maxBytes, control);
        if (after)
            after(name);
        return ok;
    }
};

// The pauses of a run: the one under test is real (a stop ends it), the
// others pass at once.
class OnePauseReal : public Sleeper {
public:
    Sleeper* real = nullptr;
    int realPause = 0; // 1 to 3; 0: none
    int pauses = 0;
    std::function<void(int pause)> onPause;
    std::function<void(int pause)> afterPause;
    void Sleep(int) override {}
    void SleepUnless(int ms, const std::function<bool()>& stopped) override
    {
        ++pauses;
        if (onPause)
            onPause(pauses);
        if (pauses == realPause)
            real->SleepUnless(ms, stopped);
        if (afterPause)
            afterPause(pauses);
    }
};

} // namespace

// Stop pressed at every stage of a run over a real web folder (a "file:"
// address of the network server) with a large package: in the middle of the
// transfer, of the digest of what came, of each pause, of the signature
// check and of the extraction of a large entry. Each run ends with the
// cancel notice, installs nothing, and reads next to nothing after the stop.
// The time from each stop to the end of its run is printed, not held to a
// figure.
TEST_F(Updater, StopEndsTheRunAtEveryStage)
{
    const int kLarge = 24 << 20;
    ziptest::Entry large = File("model/keys.bin", ziptest::NoiseBytes(kLarge, 11));
    large.method = 0;
    const QByteArray package = ziptest::Build({File("velmor5", "new program"), large}).bytes;
    ASSERT_TRUE(WriteFile(m_update + "update.ini",
                          "[Server]\r\nURL=" + QUrl::fromLocalFile(m_web).toString().toUtf8()
                              + "\r\nFile1=vm_update.lcf\r\nFile3=vm_update.lcf.sig\r\n"
                                "[Program]\r\nExe=/opt/velmor/velmor5\r\nTitle=Velmor\r\n"));
    Publish(package, m_keys.secretKey);
    Sleeper& real = Sleeper::Current();

    // Each stage arms the press: Stop is pressed at the given look the
    // worker takes at it once the stage has begun (1: at once).
    struct Stage {
        const char* what;
        int look;
    };
    const Stage stages[] = {
        {"the transfer of the package", 8},  {"the digest of what came", 8}, {"the first pause", 1},
        {"the second pause", 1},             {"the third pause", 1},         {"the signature check", 8},
        {"the extraction of a large entry", 8},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.what);
        const QString what = QString::fromLatin1(stage.what);
        ASSERT_TRUE(WriteFile(m_program + "velmor5", "installed"));
        Installed({"velmor5"});
        QFile::remove(m_update + "vm_update.lcf");
        QFile::remove(m_update + "vm_update.lcf.sig");
        Reset();

        bool armed = false;
        int looks = 0;
        QElapsedTimer sinceStop;
        qint64 readAtStop = -1;
        m_run.Transfer().onLook = [&] {
            if (armed && ++looks == stage.look) {
                armed = false;
                readAtStop = BytesRead();
                sinceStop.start();
                m_run.RequestStop();
            }
        };
        // Each stage is armed as it begins and disarmed as it ends, so that
        // a stage that never looks lets the run go on unstopped.
        WatchedWebFolder web;
        web.before = [&](const QString& name) {
            armed = name == "vm_update.lcf" && what == "the transfer of the package";
        };
        web.after = [&](const QString& name) {
            armed = name == "vm_update.lcf" && what == "the digest of what came";
        };
        OnePauseReal pauses;
        pauses.real = &real;
        const QStringList pauseNames = {"the first pause", "the second pause", "the third pause"};
        pauses.realPause = int(pauseNames.indexOf(what)) + 1;
        pauses.onPause = [&](int pause) { armed = pause == pauses.realPause; };
        pauses.afterPause = [&](int pause) { armed = pause == 3 && what == "the signature check"; };
        m_view.onRow = [&](const QString& name) {
            armed = name == "model/keys.bin" && what == "the extraction of a large entry";
        };
        qint64 msToEnd = -1;
        qint64 readAfterStop = -1;
        class EndWatch : public test::ScriptedPrompter {
        public:
            std::function<void()> onBox;
            int MessageBox(const QString& text, const QString& caption, unsigned type, QWidget* parent) override
            {
                if (onBox)
                    onBox();
                return ScriptedPrompter::MessageBox(text, caption, type, parent);
            }
        } prompter;
        prompter.answers = {IDYES};
        prompter.onBox = [&] {
            if (readAtStop >= 0 && msToEnd < 0) {
                msToEnd = sinceStop.elapsed();
                readAfterStop = BytesRead() - readAtStop;
            }
        };
        RunWith(pauses, web, prompter);
        m_run.Transfer().onLook = nullptr;

        ASSERT_GE(readAtStop, 0) << "the stage never looked at the run";
        std::printf("Stop during %s: the run ended %lld ms later, after reading %lld more bytes\n", stage.what,
                    static_cast<long long>(msToEnd), static_cast<long long>(readAfterStop));
        RecordProperty(QString(what).replace(u' ', u'_').toStdString() + "_ms", int(msToEnd));
        ASSERT_FALSE(prompter.shown.empty());
        EXPECT_EQ(prompter.shown.back().text, Text(IDS_UPDATE_CANCELED));
        // What a stage reads after a stop it ignored is the package, or its large entry.
        EXPECT_LT(readAfterStop, kLarge / 8);
        EXPECT_EQ(ReadFile(m_program + "velmor5"), "installed");
        EXPECT_FALSE(QFile::exists(m_program + "model"));
        EXPECT_EQ(Stamp(), "");
        EXPECT_TRUE(m_launcher.started.empty());
    }
}
