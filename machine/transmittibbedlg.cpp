/*
 * Dialog holding only the Tibbe auto-sense check box: it reads the flag when opened and writes it
 * after OK. On the handheld the flag is TIBBE_MACHINING/KeyAutoSense with default 0; elsewhere it
 * is TransmitTibbeDlg/AutoSense with default 1.
 */
#include "machine/transmittibbedlg.h"

#include "framework/dataexchange.h"
#include "framework/profile.h"
#include "platform/edition.h"

namespace {

// The handheld keeps the flag beside the other machining sections.
struct AutoSenseSetting {
    QString section;
    QString key;
    int fallback;
};
// Used for both the read and the write, so both always use the same section and key.
AutoSenseSetting Setting()
{
    if (vm::IsHandheld())
        return {QStringLiteral("TIBBE_MACHINING"), QStringLiteral("KeyAutoSense"), 0};
    return {QStringLiteral("TransmitTibbeDlg"), QStringLiteral("AutoSense"), 1};
}

} // namespace

CTransmitTibbeDlg::CTransmitTibbeDlg(QWidget* parent) : vm::Dialog(IDD, parent) {}

void CTransmitTibbeDlg::DoDataExchange(vm::DataExchange& dx) { vm::DDX_Check(dx, 1137, m_bAutoSense); }

bool CTransmitTibbeDlg::OnInitDialog()
{
    const AutoSenseSetting s = Setting();
    m_bAutoSense = vm::Profile::App().GetInt(s.section, s.key, s.fallback);
    return vm::Dialog::OnInitDialog();
}

void CTransmitTibbeDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    EndDialog(vm::IDOK);
    const AutoSenseSetting s = Setting();
    vm::Profile::App().WriteInt(s.section, s.key, m_bAutoSense);
}
