/*
 * Provides the progress display used during transmissions. InstallTransmitWaitWindow registers one
 * static ProgressDlgProgress as the default TransmitProgress. Its Open creates a ProgressDlgWindow
 * wrapping a CProgressDlg, or returns nothing off the GUI thread or without a QApplication. The
 * window shows block-mode counts through TransmitProgressLine, or a final sent count, and deletes
 * its dialog when the window object goes away.
 */
#include "machine/dialogs/transmitwaitwindow.h"

#include "framework/messagetexts.h"
#include "machine/link/transmitprogress.h"
#include "widgets/progressdlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace vm {
namespace {

class ProgressDlgWindow : public TransmitWaitWindow {
public:
    explicit ProgressDlgWindow(const QString& message) : m_dialog(new CProgressDlg)
    {
        m_dialog->m_strMessage = message;
        m_dialog->m_bProgress = true;
        m_dialog->Create();
    }
    ~ProgressDlgWindow() override
    {
        // QPointer becomes null if the dialog was already destroyed. deleteLater defers the
        // deletion to the event loop.
        if (m_dialog)
            m_dialog->deleteLater();
    }
    void ShowProgress(qint64 sent, qint64 total, int pauseLeftSeconds) override
    {
        if (m_dialog)
            m_dialog->ShowCount(TransmitProgressLine(sent, total, pauseLeftSeconds), sent, total);
    }
    void ShowSent(qint64 bytes) override
    {
        if (m_dialog)
            m_dialog->ShowCount(msg::Text(msg::kJobSent).arg(bytes), bytes, bytes);
    }

private:
    QPointer<CProgressDlg> m_dialog;
};

// None without a user interface, and none asked for off its thread.
class ProgressDlgProgress : public TransmitProgress {
public:
    std::unique_ptr<TransmitWaitWindow> Open(const QString& message) override
    {
        const QCoreApplication* app = QCoreApplication::instance();
        if (!qobject_cast<const QApplication*>(app) || QThread::currentThread() != app->thread())
            return nullptr;
        return std::make_unique<ProgressDlgWindow>(message);
    }
};

} // namespace

QString TransmitProgressLine(qint64 sent, qint64 total, int pauseLeftSeconds)
{
    QString line = msg::Text(msg::kBytesSent).arg(sent).arg(total);
    // With no pause left, the line ends at the byte counts.
    if (pauseLeftSeconds > 0)
        line += msg::Text(msg::kNextIn).arg(pauseLeftSeconds);
    return line;
}

void InstallTransmitWaitWindow()
{
    // The static object outlives every transmission, so the registered pointer stays valid.
    static ProgressDlgProgress waitWindow;
    TransmitProgress::SetDefault(&waitWindow);
}

} // namespace vm
