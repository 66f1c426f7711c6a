/*
 * Collects the name, notice and optional password a described key is saved under. OnInitDialog
 * clears both password fields and sets the check from m_bHasPassword. OnOK validates the name and
 * the repeated password, then hands over to m_onSave. After a successful save, ApplyPassword turns
 * the check and the typed text into the key's stored password.
 */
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
    OnCommand(IDC_PASSWORD_CHECK, [this] { OnPasswordCheck(); });
}

void CKeyDescriptionSaveDlg::DoDataExchange(vm::DataExchange& dx)
{
    vm::DDX_Text(dx, IDC_NAME, m_strName);
    vm::DDX_Text(dx, IDC_NOTICE, m_strNotice);
    vm::DDX_Text(dx, IDC_PASSWORD, m_strPassword);
    vm::DDX_Text(dx, IDC_PASSWORD_AGAIN, m_strPasswordAgain);
    vm::DDX_Check(dx, IDC_PASSWORD_CHECK, m_bPassword);
}

bool CKeyDescriptionSaveDlg::OnInitDialog()
{
    m_strPassword.clear();
    m_strPasswordAgain.clear();
    m_bPassword = m_bHasPassword ? 1 : 0;
    vm::Dialog::OnInitDialog();
    // Only a new key's name can be edited. An existing key keeps the name of its file.
    EnableItem(IDC_NAME, m_bNewKey);
    EnableItem(IDC_NAME_LABEL, m_bNewKey);
    // This brings the password controls' enabled state in line with the check once the controls
    // are filled.
    OnPasswordCheck();
    return true;
}

void CKeyDescriptionSaveDlg::OnPasswordCheck()
{
    const bool on = IsChecked(IDC_PASSWORD_CHECK) != 0;
    for (int id : {IDC_PASSWORD_GROUP, IDC_PASSWORD_LABEL, IDC_PASSWORD_AGAIN_LABEL, IDC_PASSWORD, IDC_PASSWORD_AGAIN})
        EnableItem(id, on);
}

void CKeyDescriptionSaveDlg::OnOK()
{
    // Values that fail to transfer keep the dialog open with nothing checked.
    if (!UpdateData(true))
        return;
    if (m_strName.isEmpty()) {
        vm::Prompter::Current().MessageBox(vm::LoadString(IDS_NAME_EMPTY), vm::LoadString(IDS_NAME_EMPTY_CAPTION),
                                           vm::MB_OK, this);
        FocusItem(IDC_NAME);
        return;
    }
    // The name becomes a file name in the key's folder: no path of its own.
    if (m_bNewKey && !vm::IsAcceptableEntryName(m_strName, u'.' + CKey::GetFileExtension())) {
        vm::Prompter::Current().MessageBox(vm::KeyCommandTexts().badName, {}, vm::MB_OK | vm::MB_ICONWARNING, this);
        FocusItem(IDC_NAME);
        return;
    }
    // An empty first field skips the comparison. So a set check with nothing typed passes, and
    // ApplyPassword then keeps the key's old password.
    if (!m_strPassword.isEmpty() && m_strPassword != m_strPasswordAgain) {
        // The handheld keeps these texts under other numbers.
        const bool handheld = vm::IsHandheld();
        vm::Prompter::Current().MessageBox(
            vm::LoadString(handheld ? IDS_PASSWORD_WRONG_HANDHELD : IDS_PASSWORD_WRONG),
            vm::LoadString(handheld ? IDS_PASSWORD_WRONG_CAPTION_HANDHELD : IDS_PASSWORD_WRONG_CAPTION), vm::MB_OK,
            this);
        // Only the repeat field is cleared and focused; the first entry stays.
        m_strPasswordAgain.clear();
        SetItemText(IDC_PASSWORD_AGAIN, QString());
        FocusItem(IDC_PASSWORD_AGAIN);
        return;
    }
    // A false result from the callback keeps the dialog open with everything typed still in place.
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
    // With the check set and nothing typed, the key's existing password is left untouched.
    if (m_strPassword.isEmpty())
        return;
    // Saving hashes a password held in plain text, should hashing fail here.
    const QString hash = vm::HashKeyPassword(m_strPassword);
    key.m_strPassword = hash.isEmpty() ? m_strPassword : hash;
}
