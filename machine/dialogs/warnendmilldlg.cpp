/*
 * Asks before the highest speed is used, either at once or when the cut options' speed timer
 * fires.
 */
#include "machine/dialogs/warnendmilldlg.h"

#include "framework/resource.h"
#include "framework/seams.h"
#include "machine/jobs/cutoptionrules.h"

namespace vm {

void ConfirmHighestSpeed(Dialog& owner, int& speedIndex)
{
    if (speedIndex < kHighestSpeed)
        return;
    CWarnEndmillDlg warning(&owner);
    if (warning.DoModal() != IDOK) {
        speedIndex = kHighestSpeed - 1;
        owner.UpdateData(false);
    }
}

bool OnCutOptionTimer(Dialog& owner, int id, int& speedIndex)
{
    if (id != kStopMessageTimer && id != kSpeedWarningTimer)
        return false;
    // The timer is killed first so that each one asks only once.
    owner.KillTimer(id);
    if (id == kSpeedWarningTimer) {
        // Reads the speed control so the check sees the current choice.
        owner.UpdateData(true);
        ConfirmHighestSpeed(owner, speedIndex);
    } else {
        Prompter::Current().MessageBox(LoadString(144), LoadString(145), MB_OK, &owner);
    }
    return true;
}

} // namespace vm
