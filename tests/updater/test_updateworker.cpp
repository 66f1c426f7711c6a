#include "updater/updateworker.h"

#include "deploy/entrylist.h"
#include "deploy/packagesignature.h"
#include "deploy/utf16text.h"
#include "framework/privateprofile.h"
#include "framework/profile.h"
#include "framework/resource.h"
#include "tests/deploy/recordingview.h"
#include "tests/support/fakes.h"

#include "fakeserver.h"
#include "zipbuilder.h"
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

QString Text(int id) { return LoadString(id); }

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
        EditionScope edition(Edition::Updater);
        m_keys = MakeSigningKeyPair();
        ASSERT_TRUE(WriteFile(m_program + "package.pub", m_keys.publicKey));
        m_server.folder = m_web;
        ASSERT_TRUE(WriteFile(m_update + "update.ini",
                              "[Server]\r\nURL=http://updates.test/web\r\nFile1=vm_update.lcf\r\n"
                              "File3=vm_update.lcf.sig\r\n[Program]\r\nExe=/opt/velmor/velmor5\r\nTitle=Velmor\r\n"));
        m_job.programFolder = m_program;
        m_job.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        g_nUpdateRunState = 0;
    }

    // The package on the web folder with its signature by the given key.
    void Publish(const QByteArray& bytes, const QByteArray& secretKey)
    {
        ASSERT_TRUE(WriteFile(m_web + "vm_update.lcf", bytes));
        ASSERT_TRUE(WriteFile(m_web + "vm_update.lcf.sig", SignFile(m_web + "vm_update.lcf", secretKey)));
    }
    void Publish(const QList<ziptest::Entry>& entries) { Publish(ziptest::Build(entries).bytes, m_keys.secretKey); }
    // What the last installation wrote, and the files it left.
    void Installed(const QStringList& lines)
    {
        ASSERT_TRUE(WriteFile(m_update + "vm_update.old", EncodeUtf16Le(lines.join(u'\n') + u'\n')));
    }
    void Run()
    {
        EditionScope edition(Edition::Updater);
        SeamScope<Prompter> p(&m_prompter);
        SeamScope<Sleeper> s(&m_sleeper);
        SeamScope<Launcher> l(&m_launcher);
        SeamScope<UpdateServer> u(&m_server);
        UpdateThreadProc(m_view, m_job);
    }
    QStringList Boxes()
    {
        EditionScope edition(Edition::Updater);
        QStringList texts;
        for (const auto& b : m_prompter.shown)
            texts << b.text;
        return texts;
    }
    QString Stamp() { return GetPrivateProfileString("Update", "VM", "", m_update + "update.ini"); }
    void ExpectIdle()
    {
        EditionScope edition(Edition::Updater);
        EXPECT_EQ(m_view.texts[IDOK], Text(IDS_START_UPDATING));
        EXPECT_TRUE(m_view.enabled[IDOK]);
        EXPECT_TRUE(m_view.enabled[IDCANCEL]);
        EXPECT_EQ(m_view.ended, 0);
        EXPECT_EQ(g_nUpdateRunState.load(), 0);
        EXPECT_EQ(g_hUpdateThread.load(), nullptr);
    }

    QTemporaryDir m_dir;
    QString m_program = m_dir.filePath("program") + u'/';
    QString m_update = m_program + "update/";
    QString m_web = m_dir.filePath("web") + u'/';
    QString m_outside = m_dir.filePath("outside") + u'/';
    SigningKeyPair m_keys;
    UpdaterJob m_job;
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
    Installed({"old/deep/gone.dll", "old/", "../outside/victim.txt", "/etc/hostname"});
    Publish({File("velmor5", "new program"), File("model/Arvena/AV21.vif", "key"), File("../outside/x", "bad"),
             File("/abs", "bad")});
    m_prompter.answers = {IDYES};

    Run();

    EditionScope edition(Edition::Updater);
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
    EXPECT_EQ(m_view.Rows(), (QStringList{"velmor5|Completed", "model/Arvena/AV21.vif|Completed",
                                          Text(IDS_UPDATE_COMPLETED) + "|"}));
    EXPECT_EQ(m_sleeper.Pauses(), (std::vector<int>{1000, 1000, 2000, 1000}));
}

// Before anything is deleted or written, the package must carry a good
// signature by the installation's key.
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
        {"wrong", [&] { Publish(package, m_keys.secretKey); WriteFile(m_web + "vm_update.lcf", package + "x"); }},
        {"other key", [&] { Publish(package, other.secretKey); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(m_update + "vm_update.lcf.sig");
        ASSERT_TRUE(WriteFile(m_program + "velmor5", "installed"));
        Installed({"velmor5"});
        c.publish();
        m_prompter.shown.clear();
        m_prompter.answers = {IDYES};
        m_launcher.started.clear();
        m_view = UpdView();

        Run();

        EditionScope edition(Edition::Updater);
        EXPECT_EQ(ReadFile(m_program + "velmor5"), "installed");
        EXPECT_EQ(ReadEntryList(m_update + "vm_update.old"), QStringList{"velmor5"});
        EXPECT_EQ(Boxes(), (QStringList{Text(IDS_ASK_UPDATE), Text(IDS_DOWNLOAD_FAILED)}));
        EXPECT_TRUE(m_launcher.started.empty());
        EXPECT_EQ(Stamp(), "");
        ExpectIdle();
    }
}

TEST_F(Updater, APackageThatCannotBeOpenedLeavesTheInstallationAlone)
{
    Publish("not an archive", m_keys.secretKey);
    ASSERT_TRUE(WriteFile(m_program + "velmor5", "installed"));
    Installed({"velmor5"});
    m_prompter.answers = {IDYES};
    Run();
    EditionScope edition(Edition::Updater);
    EXPECT_EQ(ReadFile(m_program + "velmor5"), "installed");
    EXPECT_EQ(Boxes().last(), Text(IDS_DOWNLOAD_FAILED));
    EXPECT_EQ(Stamp(), "");
    ExpectIdle();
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
    EditionScope edition(Edition::Updater);
    EXPECT_EQ(Boxes().last(), Text(IDS_NO_INTERNET));
    EXPECT_TRUE(m_server.fetched.isEmpty());
    ExpectIdle();
}

TEST_F(Updater, AFailedDownloadEndsTheFetchingAndInstallsNothing)
{
    Publish({File("velmor5", "new")});
    ASSERT_TRUE(WriteFile(m_update + "update.ini",
                          "[Server]\r\nURL=http://updates.test/web/\r\nFile1=a.txt\r\nFile5=vm_update.lcf\r\n"
                          "File6=vm_update.lcf.sig\r\n"));
    m_server.failing = {"vm_update.lcf"};
    ASSERT_TRUE(WriteFile(m_web + "a.txt", "a"));
    m_prompter.answers = {IDYES};
    Run();
    EditionScope edition(Edition::Updater);
    EXPECT_EQ(m_server.fetched, (QStringList{"a.txt", "vm_update.lcf"}));
    EXPECT_EQ(m_view.Rows(), (QStringList{"a.txt|" + Text(IDS_COMPLETED), "vm_update.lcf|" + Text(IDS_FAILED),
                                          Text(IDS_FAILED) + "|"}));
    EXPECT_EQ(m_view.percents, (QStringList{"0%", "33%", "67%"}));
    EXPECT_FALSE(QFile::exists(m_program + "velmor5"));
    EXPECT_EQ(Boxes().last(), Text(IDS_DOWNLOAD_FAILED));
    ExpectIdle();
}

TEST_F(Updater, ANameThatWouldLeaveTheUpdateFolderIsNotFetched)
{
    ASSERT_TRUE(WriteFile(m_update + "update.ini",
                          "[Server]\r\nURL=http://updates.test/web/\r\nFile1=../../outside/victim.txt\r\n"));
    m_prompter.answers = {IDYES};
    Run();
    EXPECT_TRUE(m_server.fetched.isEmpty());
    EXPECT_EQ(ReadFile(m_outside + "victim.txt"), "v");
    EditionScope edition(Edition::Updater);
    EXPECT_EQ(Boxes().last(), Text(IDS_DOWNLOAD_FAILED));
}

TEST_F(Updater, StopBetweenDownloadsEndsWithTheCancelNotice)
{
    Publish({File("velmor5", "new")});
    m_server.afterFetch = [](const QString&) { g_nUpdateRunState = 1; };
    m_prompter.answers = {IDYES};
    Run();
    EditionScope edition(Edition::Updater);
    EXPECT_EQ(m_server.fetched, QStringList{"vm_update.lcf"});
    EXPECT_FALSE(QFile::exists(m_program + "velmor5"));
    EXPECT_EQ(Boxes().last(), Text(IDS_UPDATE_CANCELED));
    EXPECT_EQ(m_view.Rows().last(), Text(IDS_UPDATE_CANCELED) + "|");
    ExpectIdle();
}

TEST_F(Updater, OnlyFile1AndFile5GiveHalfThenAll)
{
    ASSERT_TRUE(WriteFile(m_update + "update.ini",
                          "[Server]\r\nURL=http://updates.test/web/\r\nFile1=a.txt\r\nFile5=b.txt\r\n"));
    ASSERT_TRUE(WriteFile(m_web + "a.txt", "a"));
    ASSERT_TRUE(WriteFile(m_web + "b.txt", "b"));
    m_prompter.answers = {IDYES};
    Run();
    EXPECT_EQ(m_view.percents.mid(0, 3), (QStringList{"0%", "50%", "100%"}));
}

TEST_F(Updater, TheStartUpChecksReadTheServersStamp)
{
    SeamScope<UpdateServer> u(&m_server);
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    EXPECT_TRUE(IsUpdateServerReachable(m_program));
    // Nothing installed yet: an update as soon as the server file comes.
    EXPECT_FALSE(IsNewerUpdateAvailable(m_program, locale));
    ASSERT_TRUE(WriteFile(m_web + "server_update.ini", "[Update]\r\nVM=12/11/2026 3:00:00 PM\r\n"));
    EXPECT_TRUE(IsNewerUpdateAvailable(m_program, locale));
    ASSERT_TRUE(WritePrivateProfileString("Update", "VM", "12/10/2026 3:00:01 PM", m_update + "update.ini"));
    EXPECT_FALSE(IsNewerUpdateAvailable(m_program, locale));
    ASSERT_TRUE(WritePrivateProfileString("Server", "URL", "", m_update + "update.ini"));
    EXPECT_FALSE(IsUpdateServerReachable(m_program));
}
