#include "handheld/mainframe.h"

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
#include <QToolBar>

namespace handheld {
namespace {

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
    resize(240, 320);
    setWindowTitle(vm::AppTitle());

    // The soft keys: the left one sends a command, the right one opens the menu.
    QMenu* menu = vm::BuildPopupMenu(kMenu, 0, this, this);
    if (!menu)
        return false;
    m_bar = new QMenuBar(this);
    QAction* left = m_bar->addAction(vm::LoadString(kLeftSoftKey));
    connect(left, &QAction::triggered, this, [this] { vm::RouteCommand(this, ID_FILE_NEW); });
    menu->setTitle(vm::LoadString(kRightSoftKey));
    m_bar->addMenu(menu);
    setMenuBar(m_bar);

    QToolBar* tools = addToolBar(QString());
    tools->setMovable(false);
    tools->setIconSize(QSize(16, 16));
    QAction* about = tools->addAction(QIcon(QPixmap::fromImage(vm::LoadIcon(kAboutIcon))), QString());
    connect(about, &QAction::triggered, this, [this] { vm::RouteCommand(this, ID_APP_ABOUT); });

    for (const Accelerator& a : kAccelerators) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | a.key), this);
        connect(shortcut, &QShortcut::activated, this, [this, command = a.command] { vm::RouteCommand(this, command); });
    }

    m_view = new CPocketVelmorView(m_document, this);
    setCentralWidget(m_view);
    SetRouteView(m_view);
    return true;
}

qint64 CMainFrame::OnWindowMessage(int message, qint64 wParam, qint64 lParam)
{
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
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

} // namespace handheld
