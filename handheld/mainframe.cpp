/*
 * Builds and runs the handheld's main window. LoadFrame sizes the window to the handheld screen,
 * builds the bottom command bar from popup menu kMenu, the left soft key, the about tool button
 * and the Ctrl accelerators, and sends each of them through vm::RouteCommand with the frame as
 * target. It then puts the view above the bar and registers it as the route view. OnWindowMessage
 * answers the bring-forward message of a second start by restoring, raising and activating the
 * window. Closing the window queues the end of the application.
 */
#include "handheld/mainframe.h"

#include "framework/dialog.h"
#include "framework/menu.h"
#include "framework/messagebox.h"
#include "framework/resource.h"
#include "handheld/pocketvelmorview.h"
#include "handheld/singleinstance.h"
#include "platform/programwindows.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace handheld {
namespace {

// These match CPocketVelmorApp's ID_FILE_NEW and ID_APP_ABOUT, and also the first accelerator:
// Ctrl+N sends 57600.
constexpr int ID_FILE_NEW = 57600;
constexpr int ID_APP_ABOUT = 57664;
constexpr int kAboutIcon = 128;

} // namespace

CMainFrame::CMainFrame(CPocketVelmorDoc& document) : m_document(document)
{
    setObjectName(QStringLiteral("CMainFrame"));
}

CMainFrame::~CMainFrame() = default;

bool CMainFrame::LoadFrame()
{
    resize(vm::HandheldScreenSize());
    setWindowTitle(vm::AppTitle());

    // The command bar along the bottom: the left soft key sends a command,
    // the right one opens the menu, and the tool button beside them opens
    // the about box.
    QMenu* menu = vm::BuildPopupMenu(kMenu, 0, this, this);
    // When no menu can be built, LoadFrame fails and CPocketVelmorApp::OnFileNew drops the
    // half-built frame.
    if (!menu)
        return false;
    m_bar = new QMenuBar(this);
    QAction* left = m_bar->addAction(vm::LoadString(kLeftSoftKey));
    connect(left, &QAction::triggered, this, [this] { vm::RouteCommand(this, ID_FILE_NEW); });
    menu->setTitle(vm::LoadString(kRightSoftKey));
    m_bar->addMenu(menu);
    auto* about = new QToolButton(m_bar);
    about->setIcon(QIcon(QPixmap::fromImage(vm::LoadIcon(kAboutIcon))));
    about->setIconSize(QSize(16, 16));
    about->setAutoRaise(true);
    connect(about, &QToolButton::clicked, this, [this] { vm::RouteCommand(this, ID_APP_ABOUT); });
    m_bar->setCornerWidget(about, Qt::TopRightCorner);
    vm::StyleSoftKeys(m_bar);

    for (const Accelerator& a : kAccelerators) {
        // Each entry becomes Ctrl plus its key. For example {Qt::Key_Z, 57643} makes Ctrl+Z route
        // 57643. The command is captured by value, so the lambda does not depend on the loop
        // variable.
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | a.key), this);
        connect(shortcut, &QShortcut::activated, this, [this, command = a.command] { vm::RouteCommand(this, command); });
    }

    // The screen takes the whole area above the bar.
    auto* screen = new QWidget(this);
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_view = new CPocketVelmorView(m_document, screen);
    // Stretch 1 on the view and none on the bar: the view takes all the height the bar leaves.
    layout->addWidget(m_view, 1);
    layout->addWidget(m_bar);
    setCentralWidget(screen);
    SetRouteView(m_view);
    return true;
}

qint64 CMainFrame::OnWindowMessage(int message, qint64 wParam, qint64 lParam)
{
    // Any other message goes to the base frame unchanged.
    if (message != kBringForwardMessage)
        return vm::MainWindowFrame::OnWindowMessage(message, wParam, lParam);
    showNormal();
    raise();
    activateWindow();
    return 0;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Nothing running is waited for.
    event->accept();
    // The exit is queued, so closeEvent returns and the close completes before the event loop
    // stops. Main turned off quitting on the last window, so without this the program would keep
    // running with no window.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

} // namespace handheld
