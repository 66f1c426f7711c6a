#include "language/languagecopydlg.h"

#include "framework/dataexchange.h"
#include "framework/profile.h"

namespace {

constexpr int kCopyDialog = 344;
// "CopyItanian" is the name the handheld copy has always read.
constexpr const char* kKeys[] = {"CopyEnglish", "CopySpanish", "CopyItanian", "CopyPortuguese",
                                 "CopyTurkish", "CopyChinese", "CopyJapanese", "CopyGerman"};

QString General() { return QStringLiteral("General"); }

} // namespace

CLanguageCopyDlg::CLanguageCopyDlg(QWidget* parent) : vm::Dialog(kCopyDialog, parent) {}

void CLanguageCopyDlg::DoDataExchange(vm::DataExchange& dx)
{
    vm::Dialog::DoDataExchange(dx);
    for (size_t i = 0; i < m_bCopy.size(); ++i)
        vm::DDX_Check(dx, IDC_COPY_ENGLISH + static_cast<int>(i), m_bCopy[i]);
}

bool CLanguageCopyDlg::OnInitDialog()
{
    const vm::Profile& profile = vm::Profile::App();
    for (size_t i = 0; i < m_bCopy.size(); ++i)
        m_bCopy[i] = profile.GetInt(General(), QLatin1String(kKeys[i]), 0);
    return vm::Dialog::OnInitDialog();
}

void CLanguageCopyDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    EndDialog(vm::IDOK);
    vm::Profile& profile = vm::Profile::App();
    for (size_t i = 0; i < m_bCopy.size(); ++i)
        profile.WriteInt(General(), QLatin1String(kKeys[i]), m_bCopy[i]);
}
