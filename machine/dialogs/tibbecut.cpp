/*
 * Runs a Tibbe cut: it checks the key type and the settings, takes the options dialog, then opens
 * the cutting dialog from level 1 with the auto-sense choice.
 */
#include "machine/dialogs/tibbecut.h"

#include "framework/messagebox.h"
#include "keymodel/keytibbe.h"
#include "machine/dialogs/cuttibbedlg.h"
#include "machine/dialogs/transmittibbedlg.h"
#include "machine/jobs/tibbejob.h"

namespace vm {

bool CutTibbeKey(QWidget* owner, CKey& key)
{
    auto* tibbe = dynamic_cast<CKeyTibbe*>(&key);
    if (!tibbe)
        return false;
    // A non-empty refusal text stops the cut before any dialog shows.
    if (const QString refusal = TibbeSettingsRefusal(); !refusal.isEmpty()) {
        AppMessageBox(refusal, MB_OK | MB_ICONWARNING, owner);
        return false;
    }
    CTransmitTibbeDlg options(owner);
    if (options.DoModal() != IDOK)
        return false;
    RunTibbeCutting(*tibbe, options.m_bAutoSense != 0, owner);
    return true;
}

void RunTibbeCutting(CKeyTibbe& key, bool sensed, QWidget* parent)
{
    CCutTibbeDlg dlg(parent);
    dlg.m_pKey = &key;
    dlg.m_nLevel = 1;
    dlg.m_bSensed = sensed ? 1 : 0;
    dlg.DoModal();
}

} // namespace vm
