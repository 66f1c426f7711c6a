#include "updater/lorrowapp.h"
#include "updater/lorrowdlg.h"
#include "updater/updaterun.h"
#include "updater/updateworker.h"

#include "deploy/dialogview.h"
#include "deploy/installation.h"
#include "deploy/packagesignature.h"
#include "framework/profile.h"
#include "platform/programwindows.h"
#include "tests/support/fakes.h"

#include "fakeserver.h"
#include "scratchvolume.h"
#include "ziptools.h"
#include "tests/support/eventwait.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QPushButton>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using namespace vm;
using ziptest::WriteFile;

namespace {

class Lorrow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(m_program + "update"));
        ASSERT_TRUE(QDir().mkpath(m_web));
        Profile::UseFile(m_dir.filePath("profile.ini"));
        ProgramWindow::UseFolder(m_dir.filePath("windows"));
        m_server.folder = m_web;
        ASSERT_TRUE(WriteFile(m_program + "update/update.ini",
                              "[Server]\r\nURL=http://updates.test/web/\r\n[Program]\r\nTitle=Velmor\r\n"));
        m_keys = MakeSigningKeyPair();
        ASSERT_TRUE(WriteFile(m_program + "package.pub", m_keys.publicKey));
    }
    // The signed manifest on the web folder, vouching for the files named.
    void Publish(const QString& release, const QStringList& files = {})
    {
        ASSERT_TRUE(updatertest::PublishManifest(m_web, {{"VM", release}}, files, m_keys.secretKey));
    }
    void TearDown() override { ProgramWindow::UseFolder({}); }

    static bool WaitForWorker(CLorrowDlg& dlg)
    {
        // Bounded only so that a hung worker fails the test instead of the run.
        const QDeadlineTimer limit(vm::test::kEventWaitMs);
        while ((dlg.Run().Busy() || dlg.LoadingNotes() || WorkerThreadObjects() > 0) && !limit.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        return !dlg.Run().Busy() && WorkerThreadObjects() == 0;
    }

    static void WaitForNotes(CLorrowDlg& dlg)
    {
        while (dlg.LoadingNotes()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        QCoreApplication::processEvents();
    }

    QTemporaryDir m_dir;
    SigningKeyPair m_keys;
    QString m_program = m_dir.filePath("program") + u'/';
    QString m_web = m_dir.filePath("web") + u'/';
    EditionScope m_edition{Edition::Updater};
    updatertest::FolderServer m_server;
    SeamScope<UpdateServer> m_u{&m_server};
    test::ScriptedPrompter m_prompter;
    SeamScope<Prompter> m_p{&m_prompter};
    test::ScriptedDialogRunner m_runner;
    SeamScope<DialogRunner> m_r{&m_runner};
};

} // namespace

TEST_F(Lorrow, TheWindowOpensOnlyForANewerPackage)
{
    CLorrowApp app;
    app.m_released = QDate(2026, 1, 1);
    m_server.reachable = false;
    EXPECT_FALSE(app.InitInstance(m_program));
    m_server.reachable = true;
    EXPECT_FALSE(app.InitInstance(m_program)); // no "server_update.ini" on the web folder
    EXPECT_TRUE(m_runner.classNames.empty());

    Publish("2026-12-11 15:00:00");
    EXPECT_FALSE(app.InitInstance(m_program));
    EXPECT_EQ(m_runner.classNames, std::vector<QString>{"CLorrowDlg"});
}

TEST_F(Lorrow, StartAsksTheProgramsWindowsToCloseBeforeTheQuestion)
{
    // The desktop program's windows, answering on a thread of their own as
    // another process would.
    QThread windows;
    windows.start();
    QObject home;
    home.moveToThread(&windows);
    std::atomic<int> closes{0};
    std::vector<ProgramWindow*> made;
    QMetaObject::invokeMethod(
        &home,
        [&] {
            for (const char* title : {"Velmor 5 - database", "velmor lowercase", "Other"}) {
                auto* w = new ProgramWindow(QString::fromUtf8(title));
                const bool counts = QByteArray(title).startsWith("Velmor");
                w->SetHandler([&closes, counts](int message, qint64, qint64) -> qint64 {
                    if (message == WM_CLOSE)
                        closes += counts ? 1 : 100;
                    return 0;
                });
                made.push_back(w);
            }
        },
        Qt::BlockingQueuedConnection);

    ASSERT_TRUE(WriteFile(m_web + "vm_update.nfo", QByteArray("n\0e\0w\0", 6)));
    // The notes are shown as the manifest the start-up accepted describes them.
    Publish("2026-12-11 15:00:00", {"vm_update.nfo"});
    ASSERT_TRUE(QFile::copy(m_web + "server_update.ini", m_program + "update/server_update.ini"));
    ASSERT_TRUE(QFile::copy(m_web + "server_update.ini.sig", m_program + "update/server_update.ini.sig"));
    m_prompter.answers = {IDNO};
    CLorrowDlg dlg(m_program);
    dlg.EnsureInitialized();
    WaitForNotes(dlg);
    EXPECT_EQ(dlg.ItemText(CLorrowDlg::IDC_NOTES), "new");
    EXPECT_FALSE(dlg.IsItemEnabled(IDOK));
    EXPECT_TRUE(dlg.HasTimer(CLorrowDlg::kStartTimer));

    dlg.DeliverTimer(CLorrowDlg::kStartTimer);
    EXPECT_FALSE(dlg.HasTimer(CLorrowDlg::kStartTimer));
    QCoreApplication::processEvents(); // the posted press of button 1
    EXPECT_TRUE(WaitForWorker(dlg));

    EXPECT_EQ(closes.load(), 1);
    EXPECT_EQ(dlg.result(), IDCANCEL);
    EXPECT_EQ(m_prompter.Snapshot().size(), 1u);

    QMetaObject::invokeMethod(
        &home, [&] { qDeleteAll(made); }, Qt::BlockingQueuedConnection);
    windows.quit();
    windows.wait();
}

namespace {

// A web folder whose transfers never end by themselves: each waits until
// its caller stops it.
class StalledServer : public updatertest::FolderServer {
public:
    std::atomic<int> waiting{0};
    bool DownloadAtMost(const QString&, const QString&, qint64, TransferControl* control) override
    {
        ++waiting;
        while (control && !control->StopRequested())
            QThread::msleep(1);
        if (control)
            control->SetEnded(TransferControl::End::Stopped);
        --waiting;
        return false;
    }
};

} // namespace

// The window answers while its notes are still coming: Close ends it at
// once, the notes' transfer is given up, and no question follows.
TEST_F(Lorrow, CloseWhileTheNotesLoadEndsTheWindow)
{
    StalledServer stalled;
    SeamScope<UpdateServer> u(&stalled);
    ASSERT_TRUE(WriteFile(m_web + "vm_update.nfo", QByteArray("n\0", 2)));
    Publish("2026-12-11 15:00:00", {"vm_update.nfo"});
    ASSERT_TRUE(QFile::copy(m_web + "server_update.ini", m_program + "update/server_update.ini"));
    ASSERT_TRUE(QFile::copy(m_web + "server_update.ini.sig", m_program + "update/server_update.ini.sig"));
    {
        CLorrowDlg dlg(m_program);
        dlg.EnsureInitialized();
        while (stalled.waiting.load() == 0)
            QThread::msleep(1);
        EXPECT_TRUE(dlg.LoadingNotes());
        dlg.itemAs<QPushButton>(IDCANCEL)->click();
        EXPECT_EQ(dlg.result(), IDCANCEL);
        EXPECT_TRUE(WaitForWorker(dlg));
    }
    EXPECT_EQ(stalled.waiting.load(), 0);
    EXPECT_TRUE(m_prompter.Snapshot().empty());
}


// An installation this user cannot write is updated by whoever installed
// it: the updater checks the web folder without writing anything into it,
// says nothing while nothing newer is there, and tells of a newer package
// once, not at every start. Never that another update runs.
TEST_F(Lorrow, AnInstallationThisUserCannotWriteIsToldOfEachNewerPackageOnce)
{
    ASSERT_TRUE(WriteFile(m_program + "update/update.ini", "[Server]\r\nURL=http://updates.test/web/\r\n[Update]\r\n"
                                                           "VM=2026-12-11 15:00:00\r\n"));
    const QString installed = m_dir.filePath("installed") + u'/';
    deploytest::ScratchVolume volume;
    if (!deploytest::ReadOnlyCopy(volume, m_program, installed))
        GTEST_SKIP() << "no read-only installation can be had here";
    const QStringList before = ziptest::Tree(installed);
    CLorrowApp app;
    app.m_released = QDate(2026, 1, 1);
    const struct {
        const char* published; // on the web folder, or nothing
        bool told;
    } starts[] = {
        {nullptr, false},
        {"2026-12-11 15:00:00", false}, // the one installed
        {"2026-12-20 09:00:00", true},
        {"2026-12-20 09:00:00", false}, // told already
        {"2027-01-05 09:00:00", true},  // another one
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.published ? start.published : "none");
        if (start.published)
            Publish(QString::fromLatin1(start.published));
        m_prompter.shown.clear();
        EXPECT_FALSE(app.InitInstance(installed));
        const auto shown = m_prompter.Snapshot();
        ASSERT_EQ(shown.size(), start.told ? 1u : 0u);
        if (start.told) {
            EXPECT_EQ(shown[0].text, "A newer version of the program is ready, but this user cannot write to its "
                                     "installation:\n" + installed + "\n\nAsk whoever installed the program to "
                                     "update it.");
        }
        EXPECT_TRUE(m_runner.classNames.empty());
        EXPECT_EQ(ziptest::Tree(installed), before);
    }
}

// Another updater holding the installation is told, and this one ends.
TEST_F(Lorrow, AnotherUpdaterOfTheInstallationIsTold)
{
    Publish("2026-12-11 15:00:00");
    UpdaterUpdateFolder(m_program);
    InstallationLock other(m_program, InstallationLock::Kind::Updater);
    ASSERT_TRUE(other.TryLock());
    CLorrowApp app;
    app.m_released = QDate(2026, 1, 1);
    EXPECT_FALSE(app.InitInstance(m_program));
    const auto shown = m_prompter.Snapshot();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, LoadString(IDS_ALREADY_UPDATING));
    EXPECT_TRUE(m_runner.classNames.empty());
    other.Unlock();
    EXPECT_FALSE(app.InitInstance(m_program));
    EXPECT_EQ(m_runner.classNames, std::vector<QString>{"CLorrowDlg"});
}
