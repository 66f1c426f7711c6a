/*
 * The default wait window is a modeless progress dialog, created by Open only under a widget
 * application; elsewhere Open returns null. An installed TransmitProgress replaces it. Destroying
 * the window schedules the dialog's deletion through deleteLater, and the QPointer lets the
 * destructor skip a dialog already deleted.
 */
#include "machine/transmitprogress.h"

#include "keydb/widgets/progressdlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <atomic>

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
        if (m_dialog)
            m_dialog->deleteLater();
    }

private:
    QPointer<CProgressDlg> m_dialog;
};

// The wait window of dialog 236; none without a user interface.
class ProgressDlgProgress : public TransmitProgress {
public:
    std::unique_ptr<TransmitWaitWindow> Open(const QString& message) override
    {
        // A core-only application has no widgets, so no window is made.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return nullptr;
        return std::make_unique<ProgressDlgWindow>(message);
    }
};

std::atomic<TransmitProgress*> g_installed{nullptr};

} // namespace

TransmitProgress& TransmitProgress::Current()
{
    static ProgressDlgProgress none;
    TransmitProgress* p = g_installed.load();
    return p ? *p : none;
}

TransmitProgress* TransmitProgress::Install(TransmitProgress* progress) { return g_installed.exchange(progress); }

} // namespace vm
