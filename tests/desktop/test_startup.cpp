/*
 * Starts the desktop application through the shared fixture, with its sleeps, language builds,
 * launcher and dialogs scripted, and checks what start-up does. The checks cover the order of its
 * steps, the presets parsed from the command line, the launcher window's size, menu and
 * indicators, the ".vif" registration, the companion notification, window messages, a dropped
 * document and the second edition's names. Most tests first call SettledProfile and
 * MakeModelFolder to get a normal start, then Start. The fixture's m_log, m_launcher and m_opened
 * record what happened, and m_onDialog answers each dialog that opens.
 */
#include "framework/menu.h"
#include "desktop/aboutdlg.h"
#include "widgets/hyperlink.h"
#include "framework/profile.h"
#include "desktop/mainframe.h"
#include "desktop/startupnotification.h"
#include "desktop/velmor30app.h"
#include "desktop/velmor30doc.h"
#include "desktop/velmor30view.h"
#include "platform/programwindows.h"
#include "tests/desktop/desktopfixture.h"
#include "tests/support/eventwait.h"

#include <QAction>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QUrl>

using vm::test::DesktopFixture;

namespace {

// A file that cannot be opened reads as an empty string, so a missing registration file fails the
// contains checks below instead of stopping the test.
QString ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class StartUp : public DesktopFixture {};

TEST_F(StartUp, RunsItsStepsInOrderAndShowsTheLauncher)
{
    SettledProfile();
    MakeModelFolder();
    WriteProfile("General", "LanguageCopyExe", "1");
    // The sleep and both language-build steps only log themselves, so their order can be compared.
    // Because runLanguageBuild returns false, start-up goes on to the launcher.
    m_sleeper.onSleep = [this](int ms) { m_log.push_back(QStringLiteral("sleep %1").arg(ms)); };
    m_services.copyLanguageBuild = [this] { m_log.push_back("copy language build"); };
    m_services.runLanguageBuild = [this](const QStringList&) {
        m_log.push_back("run language build");
        return false;
    };

    // The single argument splits at commas into the mk, md and bt presets. "Model 2" shows that a
    // value keeps its spaces up to the next comma.
    ASSERT_TRUE(Start({"mk:Maker1,md:Model 2,bt:12345"}));

    // The sleep of 1000 ms comes first, then the copy of the language build, then the attempt to
    // run it.
    EXPECT_EQ(m_log, (std::vector<QString>{"sleep 1000", "copy language build", "run language build"}));
    // The updater from the program folder, never from the current one.
    ASSERT_EQ(m_launcher.started.size(), 1u);
    // The updater is started once, with no arguments, from a path built on ProgramDir.
    EXPECT_EQ(m_launcher.started[0].first, ProgramDir() + "lorrow");
    EXPECT_TRUE(m_launcher.started[0].second.isEmpty());

    EXPECT_EQ(m_app->m_strPresetMaker, "Maker1");
    EXPECT_EQ(m_app->m_strPresetModel, "Model 2");
    EXPECT_EQ(m_app->m_strPresetBitting, "12345");

    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_EQ(Frame()->windowTitle(), "Ready - Velmor 5");
    // The frame gets the same 600×500 size that DefaultRect gives in the MainFrame test below.
    EXPECT_EQ(Frame()->size(), QSize(600, 500));
    EXPECT_TRUE(Frame()->acceptDrops());
    EXPECT_EQ(Frame()->centralWidget(), View());
    EXPECT_TRUE(View()->isVisible());
    EXPECT_FALSE(View()->isWindow());
    // Each of these three ids must have an indicator in the frame.
    for (int id : {59137, 59138, 59139})
        EXPECT_NE(Frame()->Indicator(id), nullptr) << id;

    // The registered ".vif" type, with this program in its desktop entry.
    EXPECT_TRUE(ReadFile(DataDir() + "/mime/packages/application-x-velmor-key.xml").contains("*.vif"));
    // The desktop entry is named after the running executable's base name, so the check follows
    // whatever the test binary is called.
    const QString entry = ReadFile(DataDir() + "/applications/" + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".desktop");
    EXPECT_TRUE(entry.contains("MimeType=application/x-velmor-key;"));
    EXPECT_TRUE(entry.contains("Comment=Velmor5.Document"));
}

TEST_F(StartUp, AnotherLanguageBuildEndsItBeforeAnyWindow)
{
    // When runLanguageBuild reports true, Start returns false before any frame exists and before
    // the updater is started.
    m_services.runLanguageBuild = [](const QStringList&) { return true; };
    EXPECT_FALSE(Start());
    EXPECT_EQ(Frame(), nullptr);
    EXPECT_TRUE(m_launcher.started.empty());
    // Without LanguageCopyExe the language build is not copied.
    bool copied = false;
    m_services.copyLanguageBuild = [&] { copied = true; };
    // NewApp gives a fresh application over the same profile. This test never wrote
    // LanguageCopyExe, so copyLanguageBuild must stay unused.
    NewApp();
    EXPECT_FALSE(Start());
    EXPECT_FALSE(copied);
}

TEST_F(StartUp, NotifiesTheCompanionWindowFourTimesAndNoOtherWindow)
{
    SettledProfile();
    MakeModelFolder();
    int companion = 0, wrongTitle = 0, wrongData = 0;
    // Only the target matches on both the title and the user data. The other two windows each
    // differ in one of them, so a notification reaching either shows that only one was checked.
    vm::ProgramWindow target("Velmor Companion - link", vm::kCompanionUserData);
    vm::ProgramWindow titled("Something else", vm::kCompanionUserData);
    vm::ProgramWindow unmarked("Velmor Companion", 0);
    // Only the exact message with both parameters zero is counted. The handler returns the running
    // count.
    target.SetHandler([&](int m, qint64 w, qint64 l) { return companion += m == 0x468 && w == 0 && l == 0; });
    titled.SetHandler([&](int, qint64, qint64) { return ++wrongTitle; });
    unmarked.SetHandler([&](int, qint64, qint64) { return ++wrongData; });

    ASSERT_TRUE(Start());
    // After the count reaches four, processEvents lets any surplus notification arrive, so the
    // equality check below would catch a fifth.
    ASSERT_TRUE(QTest::qWaitFor([&] { return companion == 4; }, vm::test::kEventWaitMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(companion, 4);
    EXPECT_EQ(wrongTitle, 0);
    EXPECT_EQ(wrongData, 0);
}

TEST_F(StartUp, TheMainWindowAnswersACloseRequestAndPostedCommands)
{
    SettledProfile();
    MakeModelFolder();
    ASSERT_TRUE(Start());
    // Finds the application's own window by its launcher title. An empty key afterwards means no
    // such window was registered.
    vm::ProgramWindowInfo self;
    for (const vm::ProgramWindowInfo& w : vm::EnumProgramWindows())
        if (w.title == "Ready - Velmor 5")
            self = w;
    ASSERT_FALSE(self.key.isEmpty());
    // A posted WM_COMMAND goes the way of a menu command.
    ASSERT_TRUE(vm::PostWindowMessage(self, vm::WM_COMMAND, CVelmor30View::ID_LANGUAGE, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_opened.empty(); }, vm::test::kEventWaitMs));
    EXPECT_EQ(m_opened[0].name, "CLanguageSelectDlg");
}

TEST_F(StartUp, TheSecondEditionKeepsTheTitleAndNamesItsOwnDocumentType)
{
    vm::EditionScope edition(vm::Edition::SecondDesktop);
    SettledProfile();
    MakeModelFolder();
    ASSERT_TRUE(Start());
    // Its texts are Turkish; the application title names the shared settings.
    EXPECT_EQ(Frame()->windowTitle(), "Hazır - Velmor 5");
    EXPECT_EQ(CVelmor30App::DocString(CVelmor30App::regFileTypeName), "Key-Selvik.Document");
    const QString entry = ReadFile(DataDir() + "/applications/" + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".desktop");
    EXPECT_TRUE(entry.contains("Comment=Key-Selvik.Document"));
}

// DefaultRect places 600×500 at (width−600)/2, (height−500)/2 with C++ division. For 1025×769 that
// gives 425/2=212 and 269/2=134. For 597×496 it gives −3/2=−1 and −4/2=−2.
TEST(MainFrame, IsCentredOnTheDesktopRoundingTowardZero)
{
    struct Case {
        QSize desktop;
        QPoint topLeft;
    };
    const Case cases[] = {
        {{1920, 1080}, {660, 290}},
        {{1025, 769}, {212, 134}},
        {{599, 499}, {0, 0}}, // -1/2 is 0
        {{597, 496}, {-1, -2}},
        {{600, 500}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CMainFrame::DefaultRect(c.desktop), QRect(c.topLeft, QSize(600, 500))) << c.desktop.width();
}

TEST_F(StartUp, TheMenuHoldsTheLauncherCommands)
{
    SettledProfile();
    MakeModelFolder();
    ASSERT_TRUE(Start());
    const QList<QAction*> popups = Frame()->menuBar()->actions();
    ASSERT_EQ(popups.size(), 1);
    EXPECT_EQ(popups[0]->text(), "菜单");
    std::vector<int> ids;
    for (QAction* a : popups[0]->menu()->actions())
        ids.push_back(vm::CommandIdOf(a));
    // Each 0 is an entry whose CommandIdOf is 0. These entries lie between the groups of commands.
    EXPECT_EQ(ids, (std::vector<int>{CVelmor30View::ID_KEY_DATABASE, CVelmor30View::ID_CUSTOMER_BOOK, 0,
                                     CVelmor30View::ID_MACHINE_SETUP, CVelmor30View::ID_FAVORITE_BLANK_MAKER,
                                     CVelmor30View::ID_LANGUAGE, 0, CVelmor30View::ID_INSTALL_SYNC_MENU, 0,
                                     CVelmor30App::ID_APP_ABOUT, 0, CVelmor30View::ID_EXIT}));

    // The about box: its link opens what it shows.
    QString url, caption;
    m_onDialog = [&](QDialog& d) {
        if (auto* about = dynamic_cast<CAboutDlg*>(&d)) {
            // Sets the dialog's contents up without showing it, so that its link can be read here.
            about->EnsureInitialized();
            url = about->m_link->GetURL();
            caption = about->m_link->text();
        }
        return int(QDialog::Accepted);
    };
    for (QAction* a : popups[0]->menu()->actions())
        if (vm::CommandIdOf(a) == 57664)
            a->trigger();
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0].name, "CAboutDlg");
    EXPECT_EQ(url, "https://www.velmor.example/");
    // The link's caption is the address it opens.
    EXPECT_EQ(url, caption);
}

TEST_F(StartUp, ADroppedFileBecomesTheDocumentAndTheFormIsSetUpAgain)
{
    MakeModelFolder();
    WriteProfile("MACHINING", "PORT", "COM3");
    ASSERT_TRUE(Start());
    DispatchPosted(); // the language prompt of the first show
    ASSERT_EQ(m_opened.size(), 1u);

    const QString file = m_tmp.path() + "/key.vif";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    // The drag-enter must be accepted for the drop to count. Both events are delivered at once by
    // sendEvent, not queued.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Frame(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Frame(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The dropped file's name becomes the title as soon as it is the document.
    EXPECT_EQ(Frame()->windowTitle(), "key.vif - Velmor 5");
    DispatchPosted();
    EXPECT_EQ(m_opened.size(), 2u); // asked for the language again

    // Ctrl+N: a new, empty document again.
    vm::RouteCommand(Frame(), CVelmor30App::ID_FILE_NEW);
    EXPECT_EQ(Frame()->windowTitle(), "Ready - Velmor 5");
    // After a new document the path name is empty as well as the title reset.
    EXPECT_EQ(Frame()->GetActiveDocument()->GetPathName(), "");
}
