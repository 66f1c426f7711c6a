/*
 * Binds the link control by its number. After the base set-up, the link's shown text becomes its
 * target, when the control was bound.
 */
#include "desktop/aboutdlg.h"

#include "framework/dataexchange.h"
#include "widgets/hyperlink.h"

CAboutDlg::CAboutDlg(QWidget* parent) : vm::Dialog(IDD, parent) {}

void CAboutDlg::DoDataExchange(vm::DataExchange& dx) { vm::DDX_Control(dx, IDC_LINK, m_link); }

bool CAboutDlg::OnInitDialog()
{
    vm::Dialog::OnInitDialog();
    // A click opens what the link shows.
    if (m_link)
        m_link->SetURL(m_link->text());
    return true;
}
