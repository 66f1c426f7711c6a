#include "keyeditor/keydescriptionsavedlg.h"

#include "framework/dataexchange.h"
#include "platform/edition.h"
#include "keydb/keydatabase.h"
#include "keydb/keyfolders.h"
#include "keymodel/key.h"
#include "keymodel/keypassword.h"

#include <QLineEdit>

CKeyDescriptionSaveDlg::CKeyDescriptionSaveDlg(QWidget* parent) : vm::Dialog(IDD, parent)
{
    OnCommand(1097, [this] { OnPasswordCheck(); });
}

void CKeyDescriptionSaveDlg::DoDataExchange(vm::DataExchange& dx)
{
    vm::DDX_Text(dx, 1165, m_strName);
    vm::DDX_Text(dx, 1044, m_strNotice);
    vm::DDX_Text(dx, 1041, m_strPassword);
    vm::DDX_Text(dx, 1042, m_strPasswordAgain);
    vm::DDX_Check(dx, 1097, m_bPassword);
}

bool CKeyDescriptionSaveDlg::OnInitDialog()
{
    m_strPassword.clear();
    m_strPasswordAgain.clear();
    m_bPassword = m_bHasPassword ? 1 : 0;
    vm::Dialog::OnInitDialog();
    EnableItem(1165, m_bNewKey);
    EnableItem(1098, m_bNewKey);
    OnPasswordCheck();
    return true;
}

void CKeyDescriptionSaveDlg::OnPasswordCheck()
{
    const bool on = IsChecked(1097) != 0;
    for (int id : {1163, 1161, 1162, 1041, 1042})
        EnableItem(id, on);
}

void CKeyDescriptionSaveDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    if (m_strName.isEmpty()) {
        vm::Prompter::Current().MessageBox(vm::LoadString(202), vm::LoadString(203), vm::MB_OK, this);
        FocusItem(1165);
        return;
    }
    // The name becomes a file name in the key's folder: no path of its own.
    if (m_bNewKey && !vm::IsAcceptableEntryName(m_strName, u'.' + CKey::GetFileExtension())) {
        vm::Prompter::Current().MessageBox(vm::KeyCommandTexts().badName, {}, vm::MB_OK | vm::MB_ICONWARNING, this);
        FocusItem(1165);
        return;
    }
    if (!m_strPassword.isEmpty() && m_strPassword != m_strPasswordAgain) {
        // The handheld's 200 is another text.
        const bool handheld = vm::IsHandheld();
        vm::Prompter::Current().MessageBox(vm::LoadString(handheld ? 236 : 200), vm::LoadString(handheld ? 237 : 201),
                                           vm::MB_OK, this);
        m_strPasswordAgain.clear();
        SetItemText(1042, QString());
        FocusItem(1042);
        return;
    }
    if (m_onSave && !m_onSave(*this))
        return;
    EndDialog(vm::IDOK);
}

void CKeyDescriptionSaveDlg::ApplyPassword(CKey& key) const
{
    if (!m_bPassword) {
        key.m_strPassword.clear();
        return;
    }
    if (m_strPassword.isEmpty())
        return;
    // Saving hashes a password held in plain text, should hashing fail here.
    const QString hash = vm::HashKeyPassword(m_strPassword);
    key.m_strPassword = hash.isEmpty() ? m_strPassword : hash;
}
