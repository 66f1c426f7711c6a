#include "machine/dialogs/visechangedlg.h"

#include "framework/profile.h"
#include "keymodel/key.h"
#include "machine/jobs/clamprules.h"
#include "widgets/pictureitem.h"

CViseChangeDlg::CViseChangeDlg(QWidget* parent) : vm::Dialog(IDD, parent) {}

bool CViseChangeDlg::OnInitDialog()
{
    vm::Dialog::OnInitDialog();
    const int model = vm::Profile::App().GetInt(QStringLiteral("MACHINING"), QStringLiteral("MODEL"), 2);
    const int type = m_pKey ? m_pKey->m_nType : -1;
    const int alignment = m_pKey ? m_pKey->m_nAlignment : 0;
    if (const int picture = vm::ViseChangePicture(model, type, alignment, m_nClamp, m_nStopPosition))
        vm::ShowPicture(*this, 1116, picture);
    if (const int sentence = vm::ViseChangeSentence(m_nStopPosition, m_nDecode != 0))
        SetItemText(1115, vm::LoadString(sentence));
    return true;
}
