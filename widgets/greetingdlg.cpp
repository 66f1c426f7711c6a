/*
 * Runs the greeting dialog's mouse capture. OnInitDialog arms m_bCapture and showEvent grabs the
 * mouse. The first left click anywhere closes the window, and hiding it releases the grab. Each
 * resize keeps the message item sized to the window.
 */
#include "widgets/greetingdlg.h"

#include "framework/messagetexts.h"
#include "framework/dataexchange.h"

#include <QMouseEvent>

namespace {
constexpr int kGreetingDialog = 192;
} // namespace

CGreetingDlg::CGreetingDlg(QWidget* parent)
    : vm::Dialog(kGreetingDialog, parent), m_strTitle(vm::msg::Text(vm::msg::kGreetingTitle))
{
}

// The release is keyed on the flag, so a dialog destroyed before it was hidden still lets go of
// the mouse.
CGreetingDlg::~CGreetingDlg()
{
    if (m_bCapture)
        releaseMouse();
}

void CGreetingDlg::DoDataExchange(vm::DataExchange& dx)
{
    vm::DDX_Text(dx, IDC_MESSAGE, m_strMessage);
    vm::DDX_Text(dx, IDC_TITLE, m_strTitle);
}

bool CGreetingDlg::OnInitDialog()
{
    vm::Dialog::OnInitDialog();
    m_bCapture = true; // taken as soon as the window shows
    return true;
}

void CGreetingDlg::showEvent(QShowEvent* event)
{
    vm::Dialog::showEvent(event);
    if (m_bCapture)
        grabMouse();
}

void CGreetingDlg::hideEvent(QHideEvent* event)
{
    if (m_bCapture) {
        releaseMouse();
        m_bCapture = false;
    }
    vm::Dialog::hideEvent(event);
}

void CGreetingDlg::mousePressEvent(QMouseEvent* event)
{
    // With the mouse captured every click lands here, wherever it is.
    if (event->button() == Qt::LeftButton) {
        // Queued, so the window closes after this press has been handled rather than inside its
        // delivery.
        QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    vm::Dialog::mousePressEvent(event);
}

void CGreetingDlg::resizeEvent(QResizeEvent* event)
{
    vm::Dialog::resizeEvent(event);
    // The message fills the window less a fixed 28 by 72 pixels.
    if (QWidget* message = item(IDC_MESSAGE))
        message->resize(width() - 28, height() - 72);
}
