/*
 * Sends each command to the view before the window's own handlers. On first show it registers the
 * window under its title, so close and command messages from other programs arrive through
 * OnWindowMessage.
 */
#include "framework/mainwindowframe.h"

#include "platform/programwindows.h"

namespace vm {

MainWindowFrame::MainWindowFrame() = default;
MainWindowFrame::~MainWindowFrame() = default;

bool MainWindowFrame::OnCmdMsg(int id)
{
    if (m_routeView && m_routeView->OnCmdMsg(id))
        return true;
    return CommandTarget::OnCmdMsg(id);
}

bool MainWindowFrame::OnUpdateCmdMsg(CmdUI& ui)
{
    if (m_routeView && m_routeView->OnUpdateCmdMsg(ui))
        return true;
    return CommandTarget::OnUpdateCmdMsg(ui);
}

bool MainWindowFrame::HasCommandHandler(int id) const
{
    return (m_routeView && m_routeView->HasCommandHandler(id)) || CommandTarget::HasCommandHandler(id);
}

qint64 MainWindowFrame::OnWindowMessage(int message, qint64 wParam, qint64)
{
    switch (message) {
    case WM_CLOSE:
        close();
        break;
    case WM_COMMAND:
        // The command number is the low 16 bits of wParam, so 0x00010123 gives 0x0123, which is
        // 291.
        RouteCommand(this, static_cast<int>(wParam & 0xFFFF));
        break;
    default:
        break;
    }
    return 0;
}

void MainWindowFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Other programs find the window once it is on the screen.
    if (!m_registration) {
        m_registration = std::make_unique<ProgramWindow>(windowTitle());
        m_registration->SetHandler([this](int message, qint64 w, qint64 l) { return OnWindowMessage(message, w, l); });
    }
}

} // namespace vm
