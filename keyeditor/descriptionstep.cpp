/*
 * On activation sets Back on every step but the first, plus Finish on the last or else Next;
 * Finish runs the step's leave checks.
 */
#include "keyeditor/descriptionstep.h"

namespace vm {

bool KeyDescriptionStep::OnSetActive()
{
    if (PropertySheet* sheet = Sheet()) {
        const int index = sheet->PageIndex(this);
        unsigned buttons = index > 0 ? PSWIZB_BACK : 0u;
        buttons |= index == sheet->PageCount() - 1 ? PSWIZB_FINISH : PSWIZB_NEXT;
        sheet->SetWizardButtons(buttons);
    }
    return PropertyPage::OnSetActive();
}

bool KeyDescriptionStep::OnWizardFinish() { return OnKillActive(); }

} // namespace vm
