#include "machine/dialogs/visechangedlg.h"

#include "framework/profile.h"
#include "keymodel/key.h"
#include "machine/jobs/clamprules.h"
#include "platform/edition.h"
#include "widgets/pictureitem.h"

CViseChangeDlg::CViseChangeDlg(QWidget* parent) : vm::Dialog(IDD, parent) {}

bool CViseChangeDlg::OnInitDialog()
{
    vm::Dialog::OnInitDialog();
    const int model = vm::Profile::App().GetInt(QStringLiteral("MACHINING"), QStringLiteral("MODEL"), 2);
    const int type = m_pKey ? m_pKey->m_nType : -1;
    const int alignment = m_pKey ? m_pKey->m_nAlignment : 0;
    // The handheld knows models 0 to 2: the first rules are model 2's only,
    // and each rule set has its own picture control.
    const bool handheld = vm::IsHandheld();
    const int rules = handheld && model == 3 ? -1 : model;
    int control = 1116;
    if (handheld && model != 2) {
        control = 1117;
        ShowItem(1116, false);
        ShowItem(1117, true);
    }
    if (const int picture = vm::ViseChangePicture(rules, type, alignment, m_nClamp, m_nStopPosition))
        vm::ShowPicture(*this, control, picture);
    if (const int sentence = vm::ViseChangeSentence(m_nStopPosition, m_nDecode != 0))
        SetItemText(1115, vm::LoadString(sentence));
    return true;
}
