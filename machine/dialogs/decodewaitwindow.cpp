/*
 * Shows a progress dialog that counts from zero up to the limit in seconds, ticking once a second
 * and showing the seconds left with each tick. Restart sets the count back to zero and restarts
 * the tick. The destructor hides the progress dialog at once and deletes it later.
 */
#include "machine/dialogs/decodewaitwindow.h"

#include "framework/messagetexts.h"
#include "widgets/progressdlg.h"

#include <algorithm>

namespace vm {

DecodeWaitWindow::DecodeWaitWindow(QWidget* parent, int limitSeconds)
    : m_dialog(new CProgressDlg(parent)), m_limit(std::max(limitSeconds, 1))
{
    m_dialog->m_strMessage = msg::Text(msg::kDecodeWaiting).arg(m_limit);
    m_dialog->m_bProgress = true;
    m_dialog->Create();
    m_tick.setInterval(1000);
    QObject::connect(&m_tick, &QTimer::timeout, [this] {
        // Held at the limit, so the time left shown never goes below zero while the tick keeps
        // running.
        m_elapsed = std::min(m_elapsed + 1, m_limit);
        Show();
    });
    Restart();
}

DecodeWaitWindow::~DecodeWaitWindow()
{
    // Gone from the screen at once, before the answer's message shows.
    if (m_dialog) {
        m_dialog->hide();
        m_dialog->deleteLater();
    }
}

void DecodeWaitWindow::Restart()
{
    m_elapsed = 0;
    Show();
    m_tick.start();
}

void DecodeWaitWindow::Show()
{
    // m_dialog turns null if the progress dialog is deleted elsewhere; the count is then not
    // shown.
    if (m_dialog)
        m_dialog->ShowCount(msg::Text(msg::kDecodeTimeLeft).arg(m_limit - m_elapsed), m_elapsed, m_limit);
}

} // namespace vm
