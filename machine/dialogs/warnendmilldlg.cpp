#include "machine/dialogs/warnendmilldlg.h"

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

} // namespace vm
