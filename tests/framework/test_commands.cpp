/*
 * Tests how commands travel and when they run. A command sent from a dialog goes to the dialog's
 * own handlers first, then to its owner's, then to the target registered with SetApp. Posted
 * commands and messages wait for the event loop and run in the order they were posted, and none
 * runs once its window is gone. Menus built from templates refresh their enabled and checked state
 * through update handlers that follow the same route. The fixture points a global log at its own
 * vector, so handlers without captures can record what ran.
 */
#include "framework/commands.h"
#include "framework/dialog.h"
#include "framework/menu.h"
#include "tests/framework/testtemplates.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

using namespace vm;

namespace {

// Registers itself as the end of the route for as long as it lives. The destructor clears the
// registration, so a later test cannot reach a destroyed target.
class AppTarget : public CommandTarget {
public:
    AppTarget() { SetApp(this); }
    ~AppTarget() override { SetApp(nullptr); }
};

// Null outside a test. Log dereferences it, so handlers may only run between SetUp and TearDown.
std::vector<QString>* g_log = nullptr;
void Log(const QString& s) { g_log->push_back(s); }

// Searches only the menu's own actions, not nested popups, and returns null when no action carries
// the id.
QAction* FindAction(QMenu* menu, int id)
{
    for (QAction* a : menu->actions())
        if (CommandIdOf(a) == id)
            return a;
    return nullptr;
}

} // namespace

class Commands : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }
    std::vector<QString> log;
    test::TestResourceScope resources;
};

// The route stops at the first handler found. The dialog's 10 hides the owner's 10, 11 falls to
// the owner, 12 reaches the application, and 23 lies in 20..29, so the range handler gets that id.
// Nobody handles 13, so SendCommand returns false and logs nothing.
TEST_F(Commands, RouteRunsFromTheDialogToItsOwnerToTheApplication)
{
    AppTarget app;
    Dialog owner(test::kTestDialog);
    Dialog dlg(test::kTestDialog, &owner);
    dlg.OnCommand(10, [] { Log("dialog 10"); });
    owner.OnCommand(10, [] { Log("owner 10"); });
    owner.OnCommand(11, [] { Log("owner 11"); });
    app.OnCommand(11, [] { Log("app 11"); });
    app.OnCommand(12, [] { Log("app 12"); });
    app.OnCommandRange(20, 29, [](int id) { Log(QStringLiteral("app range %1").arg(id)); });

    EXPECT_TRUE(dlg.SendCommand(10));
    EXPECT_TRUE(dlg.SendCommand(11));
    EXPECT_TRUE(dlg.SendCommand(12));
    EXPECT_TRUE(dlg.SendCommand(23));
    EXPECT_FALSE(dlg.SendCommand(13));
    EXPECT_EQ(log, (std::vector<QString>{"dialog 10", "owner 11", "app 12", "app range 23"}));
}

// Command 2 is posted before 1, so "second" logs first. The message handler is registered after
// the post and still runs, so the handler is looked up when the message is delivered.
TEST_F(Commands, PostedCommandsRunLaterInTheOrderPosted)
{
    auto dlg = std::make_unique<Dialog>(test::kTestDialog);
    dlg->OnCommand(1, [] { Log("first"); });
    dlg->OnCommand(2, [] { Log("second"); });
    dlg->PostCommand(2);
    dlg->PostCommand(1);
    dlg->PostMessage(WM_USER + 5, 3, 4);
    dlg->OnMessage(WM_USER + 5, [](long long w, long long l) {
        Log(QStringLiteral("message %1 %2").arg(w).arg(l));
        return 0LL;
    });
    // Posting runs nothing until the event loop turns.
    EXPECT_TRUE(log.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(log, (std::vector<QString>{"second", "first", "message 3 4"}));

    // A command posted to a window that is gone by then is dropped.
    log.clear();
    dlg->PostCommand(1);
    // The dialog is destroyed while the posted command is still queued.
    dlg.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(log.empty());
}

// The worker only posts. The loop is bounded at 50 passes, so a lost command fails the test
// instead of hanging it.
TEST_F(Commands, ACommandPostedFromAWorkerRunsOnTheInterfaceThread)
{
    Dialog dlg(test::kTestDialog);
    Qt::HANDLE ranOn = nullptr;
    dlg.OnCommand(7, [&] { ranOn = QThread::currentThreadId(); });
    std::unique_ptr<QThread> worker(QThread::create([&] { dlg.PostCommand(7); }));
    worker->start();
    worker->wait();
    for (int i = 0; i < 50 && !ranOn; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(ranOn, QThread::currentThreadId());
}

TEST_F(Commands, MenusFromTablesAskForTheirStateBeforeShowing)
{
    AppTarget app;
    Dialog dlg(test::kTestMenuDialog);
    bool enable = false;
    int check = 1;
    dlg.OnUpdateCommand(2001, [&](CmdUI& ui) { ui.Enable(enable); });
    app.OnUpdateCommand(2002, [&](CmdUI& ui) { ui.SetCheck(check); });
    app.OnCommand(2002, [] { Log("app 2002"); });

    ASSERT_NE(dlg.MenuBar(), nullptr);
    // The controls sit below the menu bar, at their dialog-unit places.
    EXPECT_EQ(dlg.item(1001)->parentWidget(), dlg.Client());
    // The client widget starts just below the menu bar, so template coordinates count from under
    // the bar.
    EXPECT_EQ(dlg.Client()->y(), dlg.MenuBar()->height());
    EXPECT_EQ(dlg.item(1001)->pos(), QPoint(11, 12));

    QMenu* file = dlg.MenuBar()->actions().at(0)->menu();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->title(), "&File");
    // Emitting aboutToShow runs the update handlers without opening the menu. 2001 is answered by
    // the dialog and 2002 by the application, along the command route.
    emit file->aboutToShow();
    EXPECT_FALSE(FindAction(file, 2001)->isEnabled());
    EXPECT_TRUE(FindAction(file, 2002)->isChecked());
    EXPECT_TRUE(FindAction(file, 2003)->isEnabled()); // a dialog menu keeps items without handlers
    enable = true;
    check = 0;
    emit file->aboutToShow();
    EXPECT_TRUE(FindAction(file, 2001)->isEnabled());
    EXPECT_FALSE(FindAction(file, 2002)->isChecked());

    // Choosing an item routes its command.
    FindAction(file, 2002)->trigger();
    EXPECT_EQ(log, std::vector<QString>{"app 2002"});

    // Nested popups keep their items.
    QMenu* more = nullptr;
    // If the menu held several popups, the last one found would be used.
    for (QAction* a : file->actions())
        if (a->menu())
            more = a->menu();
    ASSERT_NE(more, nullptr);
    EXPECT_NE(FindAction(more, 2004), nullptr);
}

// With NoHandler::Disable, an item whose command nobody handles is greyed. 2001 has an application
// handler and stays enabled; 2003 has none and is greyed.
TEST_F(Commands, AFrameMenuGreysItemsNobodyHandles)
{
    AppTarget app;
    app.OnCommand(2001, [] {});
    std::unique_ptr<QMenu> popup(BuildPopupMenu(test::kTestMenu, 0, &app, nullptr, NoHandler::Disable));
    ASSERT_NE(popup, nullptr);
    UpdateMenuItems(popup.get(), &app, NoHandler::Disable);
    EXPECT_TRUE(FindAction(popup.get(), 2001)->isEnabled());
    EXPECT_FALSE(FindAction(popup.get(), 2003)->isEnabled());

    // Index 1 of the test menu is its second popup. Index 2 lies past the end and gives null.
    std::unique_ptr<QMenu> context(BuildPopupMenu(test::kTestMenu, 1, &app, nullptr));
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->title(), "Context");
    EXPECT_NE(FindAction(context.get(), 2005), nullptr);
    EXPECT_EQ(BuildPopupMenu(test::kTestMenu, 2, &app, nullptr), nullptr);
}
