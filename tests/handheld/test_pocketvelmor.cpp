/*
 * Tests the handheld edition's application, main frame, view, about dialog and single-instance
 * lock. The fixture installs language services and recording dialogs, points the profile and
 * program folder at a temporary directory, and swaps the dialog runner, prompter and launcher
 * seams for fakes. Each dialog is then recorded by class name instead of shown, and the key
 * database dialog also records its preset key path and bitting. The application tests call
 * InitInstance, route commands through the main frame, and check what was opened, prompted or
 * launched. The SingleInstance tests start several instances against one lock folder, replacing
 * listWindows and the Sleeper seam, and check the outcome and the pauses taken.
 */
#include "handheld/aboutdlg.h"
#include "handheld/mainframe.h"
#include "handheld/pocketvelmorapp.h"
#include "handheld/pocketvelmordoc.h"
#include "handheld/pocketvelmorview.h"
#include "handheld/singleinstance.h"

#include "framework/profile.h"
#include "framework/seams.h"
#include "services/desktopservices.h"
#include "services/languageservices.h"
#include "services/recordsdialogs.h"
#include "browser/databasedlg.h"
#include "widgets/cebuttonst.h"
#include "widgets/xpbutton.h"
#include "platform/edition.h"
#include "platform/programfolder.h"
#include "tests/support/captionfaults.h"
#include "tests/support/fakes.h"
#include "tests/support/screenfit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vm;
using namespace handheld;

namespace {

// The handheld program on a program folder of its own, with its own
// dialogs, every one recorded instead of shown.
class PocketVelmor : public ::testing::Test {
protected:
    // The services are filled in before Install so the installed set already carries the recording
    // dialogs.
    void SetUp() override
    {
        AddLanguageServices(m_services);
        // Both language build hooks are left null in the services these tests install.
        m_services.copyLanguageBuild = nullptr;
        m_services.runLanguageBuild = nullptr;
        AddRecordsDialogs(m_services);
        // Install hands back the services it replaced, and TearDown puts them back.
        m_oldServices = DesktopServices::Install(&m_services);
        // The temporary folder must exist before the profile file and the program folder are
        // placed inside it.
        ASSERT_TRUE(m_folder.isValid());
        Profile::UseFile(m_folder.filePath("profile.ini"));
        // A Model folder is present for every test by default; the recovery test removes it to
        // check the other case.
        QDir(m_folder.path()).mkpath("Model");
        // The program folder is given with a trailing slash. The scope is only built once the
        // folder has been checked valid.
        m_programFolder = std::make_unique<ProgramFolderScope>(m_folder.path() + "/");
        // The handler returns 0 for every dialog. For a key database dialog it joins the preset
        // key path and bitting with "|", so an empty preset records as "|".
        runner.handler = [this](QDialog& d) {
            opened.push_back(d.metaObject()->className());
            if (auto* db = qobject_cast<CDatabaseDlg*>(&d))
                presets.push_back(db->m_strPresetKeyPath + "|" + db->m_strPresetBitting);
            return 0;
        };
    }
    // Only the services need restoring by hand; the edition and seam scopes restore themselves
    // when the members are destroyed.
    void TearDown() override { DesktopServices::Install(m_oldServices); }

    EditionScope m_edition{Edition::Handheld};
    QTemporaryDir m_folder;
    std::unique_ptr<ProgramFolderScope> m_programFolder;
    // The fakes are declared before the SeamScopes that point at them, so they outlive those
    // scopes.
    test::ScriptedDialogRunner runner;
    test::RecordingLauncher launcher;
    test::ScriptedPrompter prompter;
    SeamScope<DialogRunner> m_runnerScope{&runner};
    SeamScope<Prompter> m_prompterScope{&prompter};
    SeamScope<Launcher> m_launcherScope{&launcher};
    std::vector<QString> opened;
    // Only key database dialogs add an entry here, so its indexes need not match those of opened.
    std::vector<QString> presets;
    DesktopServices m_services;
    DesktopServices* m_oldServices = nullptr;
};

} // namespace

// The document's first new-document pass happens inside InitInstance and opens nothing; each later
// ID_FILE_NEW opens the key database with an empty preset.
TEST_F(PocketVelmor, TheFirstNewDocumentOpensNothingEveryLaterOneTheKeyDatabase)
{
    CPocketVelmorApp app;
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(app.Document()->m_bFirstNew, 1);

    ASSERT_TRUE(RouteCommand(app.MainFrame(), CPocketVelmorApp::ID_FILE_NEW));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "CDatabaseDlg");
    EXPECT_EQ(presets[0], "|");
    // The left soft key sends the same command.
    app.MainFrame()->CommandBar()->actions().at(0)->trigger();
    // A second recorded dialog shows the soft key reached the same handler as the routed command.
    EXPECT_EQ(opened.size(), 2u);
}

// The same command runs once with a key and bitting on the document and once with both cleared.
// That gives "path|1234" and then "|".
TEST_F(PocketVelmor, TheCustomerBooksKeyOpensTheKeyDatabaseWithIt)
{
    CPocketVelmorApp app;
    ASSERT_TRUE(app.InitInstance());
    app.Document()->m_strKeyPath = m_folder.filePath("Model/K1.vif");
    app.Document()->m_strBitting = "1234";
    RouteCommand(app.MainFrame(), CPocketVelmorView::ID_OPEN_KEY_FROM_DOCUMENT);
    app.Document()->m_strKeyPath.clear();
    app.Document()->m_strBitting.clear();
    RouteCommand(app.MainFrame(), CPocketVelmorView::ID_OPEN_KEY_FROM_DOCUMENT);
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[0], m_folder.filePath("Model/K1.vif") + "|1234");
    EXPECT_EQ(presets[1], "|");
}

TEST_F(PocketVelmor, TheScreensButtonsMenuAndVideo)
{
    CPocketVelmorApp app;
    ASSERT_TRUE(app.InitInstance());
    CPocketVelmorView* view = app.MainFrame()->GetActiveView();
    // Every id in kButtons must resolve to a CCeButtonST on the view.
    for (int id : CPocketVelmorView::kButtons)
        EXPECT_NE(view->itemAs<CCeButtonST>(id), nullptr) << id;
    EXPECT_FALSE(view->IsItemShown(CPocketVelmorView::ID_VIDEO)) << "no Movie folder";

    QDir(m_folder.path()).mkpath("movie");
    // OnInitialUpdate is run again so the view looks for the movie folder a second time.
    view->OnInitialUpdate();
    EXPECT_TRUE(view->IsItemShown(CPocketVelmorView::ID_VIDEO));
    // A folder without the page: the operator is told.
    const std::size_t told = prompter.shown.size();
    RouteCommand(app.MainFrame(), CPocketVelmorView::ID_VIDEO);
    EXPECT_TRUE(launcher.opened.empty());
    ASSERT_EQ(prompter.shown.size(), told + 1);
    EXPECT_TRUE(prompter.shown.back().text.startsWith("The video is not installed with this program:"));
    // An empty movie.html is enough for the video command to hand the page to the launcher.
    QFile page(m_folder.path() + "/movie/movie.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    RouteCommand(app.MainFrame(), CPocketVelmorView::ID_VIDEO);
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_TRUE(launcher.opened[0].endsWith("movie/movie.html"));

    // The right soft key's menu.
    QMenuBar* bar = app.MainFrame()->CommandBar();
    // The bar carries exactly two actions: the left key's caption and the right key's menu.
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions().at(0)->text(), "[Automobile Key Cut]");
    QMenu* menu = bar->actions().at(1)->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "[Menu]");
    QStringList items;
    // Separators are skipped, so only the item captions are compared.
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            items << a->text();
    EXPECT_EQ(items, (QStringList{"Customer Management", "Recovery", "Language...", "About Tolvik5...", "Exit"}));

    // Both commands open dialogs, recorded in routing order.
    RouteCommand(app.MainFrame(), CPocketVelmorApp::ID_APP_ABOUT);
    RouteCommand(app.MainFrame(), CPocketVelmorView::ID_CUSTOMER_BOOK);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "handheld::CAboutDlg");
    EXPECT_EQ(opened[1], "CCRMDlg");
}

TEST_F(PocketVelmor, AMissingModelFolderIsRecoveredBeforeTheScreenIsUsed)
{
    // Model is removed before InitInstance so the start meets a missing model folder.
    QDir(m_folder.filePath("Model")).removeRecursively();
    CPocketVelmorApp app;
    ASSERT_TRUE(app.InitInstance());
    // Without "tolvik.lcf" there is nothing to recover, and nothing else happens.
    EXPECT_FALSE(QDir(m_folder.filePath("Model")).exists());
    EXPECT_TRUE(opened.empty());
}

// LogoRect keeps the place's top-left corner and height and scales the picture's width to that
// height. 120x21 at height 21 stays 120 wide, even past the 60-wide place. 120x40 at height 20
// gives 60. 100x40 at height 21 gives 52.5, rounded to 53. A picture of zero height gives zero
// width.
TEST(PocketVelmorView, LogoKeepsItsProportionsAtThePlaceholdersHeight)
{
    struct Case {
        QRect place;
        QSize picture;
        QRect expected;
    } cases[] = {
        {{10, 20, 60, 21}, {120, 21}, {10, 20, 120, 21}}, // its own height: its own width
        {{10, 20, 60, 20}, {120, 40}, {10, 20, 60, 20}},
        {{0, 0, 60, 21}, {100, 40}, {0, 0, 53, 21}}, // 52.5 rounds up
        {{0, 0, 60, 21}, {10, 0}, {0, 0, 0, 21}},    // no picture
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPocketVelmorView::LogoRect(c.place, c.picture), c.expected);
}

// The portrait layout is chosen only when the screen is taller than wide; 300x300 counts as
// landscape.
TEST(HandheldAbout, LayoutFollowsTheScreensOrientationAndCloseIsTheHandheldsButton)
{
    EditionScope edition(Edition::Handheld);
    EXPECT_EQ(CAboutDlg::LayoutTemplate({240, 320}), CAboutDlg::IDD);
    EXPECT_EQ(CAboutDlg::LayoutTemplate({320, 240}), CAboutDlg::IDD_LANDSCAPE);
    EXPECT_EQ(CAboutDlg::LayoutTemplate({300, 300}), CAboutDlg::IDD_LANDSCAPE);

    CAboutDlg about;
    about.show();
    ASSERT_NE(about.m_close, nullptr);
    // The close button's corners are checked on the shown dialog.
    EXPECT_EQ(about.m_close->CornerColor(), QColor(Qt::white));
    about.Relayout(CAboutDlg::IDD_LANDSCAPE);
    EXPECT_TRUE(about.IsItemShown(IDCANCEL)) << "Close stays within reach";
    // Sending IDCANCEL hides the dialog.
    about.SendCommand(IDCANCEL);
    EXPECT_FALSE(about.isVisible());
}

TEST(SingleInstance, TheSecondStartBringsTheFirstForwardOrStartsAfterTenSeconds)
{
    QTemporaryDir locks;
    test::RecordingSleeper sleeper;
    SeamScope<Sleeper> scope(&sleeper);
    const QString program = "/opt/tolvik/tolvik5";

    // The first start in an empty lock folder takes the lock.
    SingleInstance first(program, locks.path());
    ASSERT_EQ(first.Start(), SingleInstance::Outcome::First);

    int broughtForward = 0;
    // Each rejected window adds 10 or 100, so any total other than 1 shows which wrong window was
    // raised. Only the last entry passes: visible, class "frame", not a tool window, with the
    // program path matched regardless of case.
    std::vector<InstanceWindow> windows{
        {"/opt/other/tolvik5", true, false, false, false, "frame", [&] { broughtForward += 100; }},
        {program, false, false, false, false, "frame", [&] { broughtForward += 10; }},   // hidden
        {program, true, false, false, false, "Static", [&] { broughtForward += 10; }},  // ignored class
        {program, true, false, true, false, "frame", [&] { broughtForward += 10; }},    // tool window
        {"/OPT/TOLVIK/TOLVIK5", true, false, false, false, "frame", [&] { ++broughtForward; }},
    };
    SingleInstance second(program, locks.path());
    second.listWindows = [&] { return windows; };
    // A window was found at once, so no pause was taken.
    EXPECT_EQ(second.Start(), SingleInstance::Outcome::OtherBroughtForward);
    EXPECT_EQ(broughtForward, 1);
    EXPECT_TRUE(sleeper.Pauses().empty());

    SingleInstance third(program, locks.path());
    third.listWindows = [] { return std::vector<InstanceWindow>{}; };
    // With no window to raise, the start pauses kAttempts times for kPauseMs each and then starts
    // anyway.
    EXPECT_EQ(third.Start(), SingleInstance::Outcome::StartAnyway);
    EXPECT_EQ(sleeper.Pauses(), std::vector<int>(SingleInstance::kAttempts, SingleInstance::kPauseMs));

    // Another program file has a lock of its own.
    SingleInstance elsewhere("/opt/tolvik2/tolvik5", locks.path());
    EXPECT_EQ(elsewhere.Start(), SingleInstance::Outcome::First);
}

// A lock file no program wrote whole (empty, garbled, a pipe, a huge file)
// is taken at once when it is older than a start needs to write one; a
// fresh one is left to the start that is writing it.
TEST(SingleInstance, ALockThatCannotBeReadIsStaleAfterAShortTime)
{
    const QString program = "/opt/tolvik/tolvik5";
    // Each maker creates an unreadable lock at the given path in one way and reports whether that
    // worked.
    const auto makers = std::vector<std::pair<const char*, std::function<bool(const QByteArray&)>>>{
        {"empty", [](const QByteArray& p) { return QFile(QString::fromLocal8Bit(p)).open(QIODevice::WriteOnly); }},
        {"garbled",
         [](const QByteArray& p) {
             QFile f(QString::fromLocal8Bit(p));
             return f.open(QIODevice::WriteOnly) && f.write("\x01\x02garbled") > 0;
         }},
        {"pipe", [](const QByteArray& p) { return ::mkfifo(p.constData(), 0600) == 0; }},
        {"huge",
         [](const QByteArray& p) {
             const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
             // The file is truncated to 2 << 30 bytes, 2 GiB, without writing any data.
             return fd >= 0 && ::ftruncate(fd, qint64(2) << 30) == 0 && ::close(fd) == 0;
         }},
    };
    for (const auto& [what, make] : makers) {
        SCOPED_TRACE(what);
        // Each kind of lock is tried both old and fresh, each time in a folder of its own.
        for (const bool old : {true, false}) {
            QTemporaryDir locks;
            // The lock's path is encoded for the POSIX calls the makers and checks use.
            const QByteArray lock = QFile::encodeName(QDir(locks.path()).filePath(SingleInstance::LockName(program)));
            ASSERT_TRUE(make(lock));
            if (old) {
                // UTIME_OMIT leaves the access time alone, and the modification time is set to
                // 1000000000 seconds after the epoch. AT_SYMLINK_NOFOLLOW stamps the lock entry
                // itself.
                const struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
                ASSERT_EQ(::utimensat(AT_FDCWD, lock.constData(), times, AT_SYMLINK_NOFOLLOW), 0);
            }
            test::RecordingSleeper sleeper;
            SeamScope<Sleeper> seam(&sleeper);
            SingleInstance start(program, locks.path());
            start.listWindows = [] { return std::vector<InstanceWindow>{}; };
            if (old) {
                // An old unreadable lock is taken at once, with no pause.
                EXPECT_EQ(start.Start(), SingleInstance::Outcome::First);
                EXPECT_TRUE(sleeper.Pauses().empty());
                // The lock is now this start's: the next start finds it held.
                SingleInstance next(program, locks.path());
                next.listWindows = [] { return std::vector<InstanceWindow>{}; };
                // The next start finds the lock held by this process and ends with StartAnyway.
                EXPECT_EQ(next.Start(), SingleInstance::Outcome::StartAnyway);
            } else {
                // For a fresh lock the outcome is not checked. Only the inode is compared before
                // and after, to show the file was not replaced.
                struct stat before {};
                ASSERT_EQ(::lstat(lock.constData(), &before), 0);
                start.Start();
                struct stat after {};
                ASSERT_EQ(::lstat(lock.constData(), &after), 0);
                EXPECT_EQ(after.st_ino, before.st_ino);
            }
        }
    }
}

// The program an update replaced while it ran reads as running from where
// its file was set aside: it is found by the lock it holds instead.
TEST(SingleInstance, TheFirstIsFoundByItsLockAfterAnUpdateReplacedItsFile)
{
    QTemporaryDir locks;
    test::RecordingSleeper sleeper;
    SeamScope<Sleeper> scope(&sleeper);
    const QString program = "/opt/tolvik/tolvik5";
    SingleInstance first(program, locks.path());
    ASSERT_EQ(first.Start(), SingleInstance::Outcome::First);

    int broughtForward = 0;
    // The test process is the one holding the first start's lock, so windows carrying this pid
    // belong to it.
    const qint64 self = QCoreApplication::applicationPid();
    // The owned dialog is skipped, and the window with another path and pid adds 100. Only the
    // frame under the replaced folder is raised, because its pid holds the lock.
    const std::vector<InstanceWindow> windows{
        {"/opt/tolvik/.tolvik_update.replaced/tolvik5", true, false, false, true, "dialog",
         [&] { broughtForward += 10; }, self}, // owned by the main window
        {"/opt/other/tolvik5", true, false, false, false, "frame", [&] { broughtForward += 100; }, self + 1},
        {"/opt/tolvik/.tolvik_update.replaced/tolvik5", true, false, false, false, "frame", [&] { ++broughtForward; },
         self},
    };
    SingleInstance second(program, locks.path());
    second.listWindows = [&] { return windows; };
    EXPECT_EQ(second.Start(), SingleInstance::Outcome::OtherBroughtForward);
    EXPECT_EQ(broughtForward, 1);
    EXPECT_TRUE(sleeper.Pauses().empty());
}

// A lock that is plainly none of this program's is cleared at once, however
// new: a folder in its place (not empty), and the lock of a running program
// of another name. The start takes the lock without a pause.
TEST(SingleInstance, ALockOfNoneOfItsOwnIsClearedAtOnce)
{
    const QString program = "/opt/tolvik/tolvik5";
    // A program of another name, running: its lock stays as long as it runs.
    QProcess other;
    other.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    ASSERT_TRUE(other.waitForStarted(-1));
    const auto makers = std::vector<std::pair<const char*, std::function<bool(const QString&)>>>{
        {"a folder", [](const QString& p) { return QDir().mkpath(p + "/inside"); }},
        {"another program's lock",
         [&other](const QString& p) {
             QFile f(p);
             return f.open(QIODevice::WriteOnly)
                    && f.write(QByteArray::number(other.processId()) + "\nsleep\n"
                               + QSysInfo::machineHostName().toUtf8() + "\n") > 0;
         }},
    };
    for (const auto& [what, make] : makers) {
        SCOPED_TRACE(what);
        QTemporaryDir locks;
        const QString lock = QDir(locks.path()).filePath(SingleInstance::LockName(program));
        ASSERT_TRUE(make(lock));
        test::RecordingSleeper sleeper;
        SeamScope<Sleeper> seam(&sleeper);
        SingleInstance start(program, locks.path());
        start.listWindows = [] { return std::vector<InstanceWindow>{}; };
        EXPECT_EQ(start.Start(), SingleInstance::Outcome::First);
        EXPECT_TRUE(sleeper.Pauses().empty());
        // After the start the lock is a regular file again, even where a folder stood.
        EXPECT_TRUE(QFileInfo(lock).isFile());
    }
    // The process is only killed after the loop, so its pid stays live for every case.
    other.kill();
    other.waitForFinished();
}

// The main menu screen covers the whole screen above the command bar, whose
// soft keys lie along the bottom, and its captions are whole beside their
// icons.
TEST_F(PocketVelmor, TheScreenCoversEverythingAboveTheBarAlongTheBottom)
{
    CPocketVelmorApp app;
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    // The frame fills a 240x320 screen.
    EXPECT_EQ(frame->size(), QSize(240, 320));
    CPocketVelmorView* view = frame->GetActiveView();
    QMenuBar* bar = frame->CommandBar();
    // Both rectangles are mapped into frame coordinates so their edges can be compared.
    const QRect screen(view->mapTo(frame, QPoint(0, 0)), view->size());
    const QRect keys(bar->mapTo(frame, QPoint(0, 0)), bar->size());
    EXPECT_EQ(screen.top(), 0);
    EXPECT_EQ(screen.width(), 240);
    EXPECT_EQ(keys.width(), 240);
    // QRect's bottom() is inclusive, hence the +1 before comparing with the bar's top.
    EXPECT_EQ(screen.bottom() + 1, keys.top()) << "no band between the screen and the keys";
    EXPECT_EQ(keys.bottom(), 319);
    QWidget* about = bar->cornerWidget(Qt::TopRightCorner);
    ASSERT_NE(about, nullptr) << "the about button";

    // Two soft keys, one at each side: the left one from the bar's left
    // edge to its middle, the right one from there to the about button,
    // each caption in the middle of its half.
    std::vector<QAction*> softKeys;
    // Visible actions that are not separators are taken as the soft keys.
    for (QAction* a : bar->actions())
        if (a->isVisible() && !a->isSeparator())
            softKeys.push_back(a);
    ASSERT_EQ(softKeys.size(), 2u);
    const QRect left = bar->actionGeometry(softKeys[0]);
    const QRect right = bar->actionGeometry(softKeys[1]);
    // room is the x where the about button starts, and each key is judged against half of it.
    const int room = about->geometry().left();
    EXPECT_LE(left.left(), 2);
    // The right key must end within 8 pixels of the about button.
    EXPECT_GE(right.right(), room - 8) << "the right key beside the about button";
    EXPECT_LE(right.right(), room) << "not under it";
    EXPECT_LT(left.center().x(), room / 2);
    EXPECT_GT(right.center().x(), room / 2);
    EXPECT_LE(right.left() - left.right(), 2) << "no gap between the halves";

    // The background is painted over the whole screen: no pixel of the
    // bare window shows at its corners.
    const QImage shown = view->grab().toImage();
    const QColor bare = view->palette().color(QPalette::Window);
    // Each corner is inset by one pixel and compared with the palette's window color.
    for (QPoint corner : {QPoint(1, 1), QPoint(shown.width() - 2, 1), QPoint(1, shown.height() - 2),
                          QPoint(shown.width() - 2, shown.height() - 2)})
        EXPECT_NE(shown.pixelColor(corner), bare) << corner.x() << "," << corner.y();
    // CaptionFaults must return an empty list for both the view and the frame.
    EXPECT_EQ(test::CaptionFaults(*view), QStringList());
    EXPECT_EQ(test::CaptionFaults(*frame), QStringList()) << "both soft keys whole";
    // The frame is saved as a screenshot named "main-screen".
    test::SaveScreenshot(*frame, QStringLiteral("main-screen"));
}
