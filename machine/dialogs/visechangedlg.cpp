/*
 * Shows the clamping instruction for a key. OnInitDialog reads the machine model and passes it,
 * with the key's type and alignment, the clamp, the stop position and the edition, to the clamp
 * rules. These choose the main picture, a second clamp picture on the handheld, and the
 * instruction sentence.
 */
#include "machine/dialogs/visechangedlg.h"

#include "framework/profile.h"
#include "keymodel/key.h"
#include "machine/jobs/clamprules.h"
#include "machine/link/machinesettings.h"
#include "platform/edition.h"
#include "widgets/pictureitem.h"

CViseChangeDlg::CViseChangeDlg(QWidget* parent) : vm::Dialog(IDD, parent) {}

bool CViseChangeDlg::OnInitDialog()
{
    vm::Dialog::OnInitDialog();
    const int model = vm::ReadSettingInt(vm::setting::Model, vm::ReadSite::ClampDialogs);
    // Without a key, the rules get type -1 and alignment 0.
    const int type = m_pKey ? m_pKey->m_nType : -1;
    const int alignment = m_pKey ? m_pKey->m_nAlignment : 0;
    const bool handheld = vm::IsHandheld();
    if (const int picture = vm::ViseChangePicture(model, type, alignment, m_nClamp, m_nStopPosition, handheld))
        vm::ShowPicture(*this, IDC_PICTURE, picture);
    if (handheld) {
        const int clamp = vm::ViseChangeClampPicture(model, type, m_nClamp, m_nStopPosition);
        if (clamp)
            vm::ShowPicture(*this, IDC_CLAMP_PICTURE, clamp);
        // The clamp picture is hidden when the rules return none.
        ShowItem(IDC_CLAMP_PICTURE, clamp != 0);
    }
    // A build whose string table lacks the sentence keeps the template's.
    const int sentence = vm::ViseChangeSentence(m_nStopPosition, m_nDecode != 0);
    if (sentence && vm::HasString(sentence))
        SetItemText(IDC_INSTRUCTION, vm::LoadString(sentence));
    return true;
}
