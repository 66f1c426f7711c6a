/*
 * Keeps the eight check boxes of dialog 344 in step with eight LanguageCopy settings. OnInitDialog
 * reads each setting into m_bCopy before the base dialog's OnInitDialog runs, and OnOK takes the
 * boxes back and then writes each setting.
 */
#include "language/languagecopydlg.h"

#include "framework/dataexchange.h"
#include "machine/link/machinesettings.h"

namespace {

constexpr int kCopyDialog = 344;
// The dialog offers every language build but the Korean one.
constexpr vm::SettingKey kKeys[] = {vm::setting::LanguageCopy[0], vm::setting::LanguageCopy[1],
                                    vm::setting::LanguageCopy[2], vm::setting::LanguageCopy[3],
                                    vm::setting::LanguageCopy[5], vm::setting::LanguageCopy[6],
                                    vm::setting::LanguageCopy[7], vm::setting::LanguageCopy[8]};

} // namespace

CLanguageCopyDlg::CLanguageCopyDlg(QWidget* parent) : vm::Dialog(kCopyDialog, parent) {}

void CLanguageCopyDlg::DoDataExchange(vm::DataExchange& dx)
{
    vm::Dialog::DoDataExchange(dx);
    // Box IDC_COPY_ENGLISH + i, m_bCopy[i] and kKeys[i] line up by index; kKeys skips
    // LanguageCopy[4].
    for (size_t i = 0; i < m_bCopy.size(); ++i)
        vm::DDX_Check(dx, IDC_COPY_ENGLISH + static_cast<int>(i), m_bCopy[i]);
}

bool CLanguageCopyDlg::OnInitDialog()
{
    for (size_t i = 0; i < m_bCopy.size(); ++i)
        m_bCopy[i] = vm::ReadSettingInt(kKeys[i], vm::ReadSite::LanguageChoice);
    return vm::Dialog::OnInitDialog();
}

void CLanguageCopyDlg::OnOK()
{
    // A failed exchange leaves the dialog open and no setting is written.
    if (!UpdateData(true))
        return;
    // The settings are written after EndDialog, each from the value taken back just before.
    EndDialog(vm::IDOK);
    for (size_t i = 0; i < m_bCopy.size(); ++i)
        vm::WriteSetting(kKeys[i], m_bCopy[i]);
}
