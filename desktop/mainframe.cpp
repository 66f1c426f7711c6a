/*
 * Builds the main window around one document it does not own. LoadFrame must run before the window
 * is used. It places the window, fills the status bar, menu and Ctrl+N shortcut, and makes the
 * view the central widget and the first route for commands. It also ties the title to the
 * document's titleChanged signal. Closing ends the program, and dropped local files are opened
 * through the application.
 */
#include "desktop/mainframe.h"

#include "framework/menu.h"
#include "framework/resource.h"
#include "desktop/velmor30app.h"
#include "desktop/velmor30doc.h"
#include "desktop/velmor30view.h"
#include "platform/programwindows.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>

namespace {

constexpr int kMenu = 128;
constexpr int kIdleMessage = 57345;
constexpr int ID_FILE_NEW = 57600;

// Only URLs naming local files count; null mime data gives an empty list.
QStringList LocalFiles(const QMimeData* data)
{
    QStringList files;
    if (data)
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                files << url.toLocalFile();
    return files;
}

} // namespace

CMainFrame::CMainFrame(CVelmor30Doc& document) : m_document(document)
{
    setObjectName(QStringLiteral("CMainFrame"));
}

CMainFrame::~CMainFrame() = default;

// A 1366 by 768 desktop gives 383, 134. On a 599-pixel-wide desktop, x is -1 / 2, which is 0, not
// -1.
QRect CMainFrame::DefaultRect(const QSize& desktop)
{
    // Integer halves round toward zero, also on a desktop smaller than the window.
    return {(desktop.width() - kWidth) / 2, (desktop.height() - kHeight) / 2, kWidth, kHeight};
}

bool CMainFrame::LoadFrame()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the desktop is taken as the window's own size, so it lands at 0, 0.
    const QRect place = DefaultRect(screen ? screen->geometry().size() : QSize(kWidth, kHeight));
    resize(place.size());
    move(place.topLeft());

    // The message pane, then the caps-lock, num-lock and scroll-lock panes.
    // The lock states are not known here; their panes stay blank as when off.
    QStatusBar* bar = statusBar();
    bar->setObjectName(QString::number(AFX_IDW_STATUS_BAR));
    bar->setSizeGripEnabled(false);
    auto* message = new QLabel(vm::LoadString(kIdleMessage), bar);
    bar->addWidget(message, 1);
    for (int id : {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL}) {
        auto* pane = new QLabel(bar);
        // The number as object name is what Indicator looks panes up by.
        pane->setObjectName(QString::number(id));
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // Wide enough for the indicator's text plus 8 pixels, though the pane is left blank here.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(vm::LoadString(id)) + 8);
        bar->addPermanentWidget(pane);
        m_indicators << pane;
    }

    if (QMenuBar* menu = vm::BuildMenuBar(kMenu, this, this))
        setMenuBar(menu);
    auto* newDocument = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
    connect(newDocument, &QShortcut::activated, this, [this] { vm::RouteCommand(this, ID_FILE_NEW); });

    m_view = new CVelmor30View(this);
    setCentralWidget(m_view);
    SetRouteView(m_view);

    connect(&m_document, &CVelmor30Doc::titleChanged, this, &CMainFrame::OnUpdateFrameTitle);
    // Called once so the title is right before the document's title first changes.
    OnUpdateFrameTitle();
    return true;
}

QLabel* CMainFrame::Indicator(int id) const
{
    for (QLabel* pane : m_indicators)
        if (pane->objectName() == QString::number(id))
            return pane;
    return nullptr;
}

void CMainFrame::OnUpdateFrameTitle()
{
    const QString app = CVelmor30App::DocString(CVelmor30App::windowTitle);
    const QString doc = m_document.GetTitle();
    setWindowTitle(doc.isEmpty() ? app : doc + QStringLiteral(" - ") + app);
    if (vm::ProgramWindow* registration = Registration())
        registration->SetTitle(windowTitle());
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    event->accept();
    // The quit is queued, so the event loop ends after this event returns; the program stops here,
    // not because its last window closed.
    CVelmor30App::PostQuitMessage(0);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Without a local file the drag is left unaccepted, so no drop is offered.
    if (!LocalFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    // As the class library does with files dropped on a frame: each is
    // opened as the document, in turn.
    const QStringList files = LocalFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    activateWindow();
    if (CVelmor30App* app = CVelmor30App::Current())
        for (const QString& file : files)
            app->OpenDocumentFile(file);
}
