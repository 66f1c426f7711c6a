/*
 * Runs the cut command for an LDV key. It first turns away a key that is not an LDV key, or LDV
 * settings that are refused. It then shows the LDV options and passes their speed, cutter and
 * auto-sense to a two-page wizard for side A and side B. The wizard pages get the key by pointer
 * and live on this stack only while the sheet is modal.
 */
#include "machine/dialogs/ldvcut.h"

#include "framework/messagebox.h"
#include "framework/propertysheet.h"
#include "keymodel/keyldv.h"
#include "machine/dialogs/ldvkeycutpages.h"
#include "machine/dialogs/transmitldvdlg.h"
#include "machine/jobs/ldvjob.h"
#include "platform/edition.h"

namespace vm {

bool CutLdvKey(QWidget* owner, CKey& key)
{
    auto* ldv = dynamic_cast<CKeyLDV*>(&key);
    if (!ldv)
        return false;
    // A non-empty refusal text stops the flow before any options are shown; the operator sees it
    // as a warning.
    if (const QString refusal = LdvSettingsRefusal(); !refusal.isEmpty()) {
        AppMessageBox(refusal, MB_OK | MB_ICONWARNING, owner);
        return false;
    }
    CTransmitLDVDlg options(owner);
    options.m_pKey = &key;
    if (options.DoModal() != IDOK)
        return false;
    RunLdvWizard(*ldv, options.m_nSpeed, options.m_strCutter, options.m_bAutoSense != 0, owner);
    return true;
}

void RunLdvWizard(CKeyLDV& key, int speed, const QString& cutter, bool sensed, QWidget* parent)
{
    CLDVKeyCutPage1 side;
    side.m_pKey = &key;
    side.m_nSpeed = speed;
    side.m_strCutter = cutter;
    side.m_bSensed = sensed ? 1 : 0;
    CLDVKeyCutPage2 top;
    top.m_pKey = &key;

    PropertySheet sheet(QString(), parent);
    sheet.SetWizardMode();
    // The handheld's pages have step buttons of their own.
    if (IsHandheld())
        sheet.SetOwnStepButtons();
    // Side A must be page 0: page 2 looks up page 1 at index 0 to send side B.
    sheet.AddPage(&side);
    sheet.AddPage(&top);
    sheet.DoModal();
}

} // namespace vm
