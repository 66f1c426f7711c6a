#include "language/languageselectdlg.h"

#include "framework/dataexchange.h"
#include "machine/link/machinesettings.h"
#include "platform/edition.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

constexpr int kDialog = 343;
constexpr int kHandheldDialog = 349;

void PostQuit()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

} // namespace

CLanguageSelectDlg::CLanguageSelectDlg(QWidget* parent, const vm::LanguageBuilds& builds)
    : vm::Dialog(TemplateId(), parent), m_quitProgram(PostQuit), m_builds(builds)
{
}

int CLanguageSelectDlg::TemplateId() { return vm::IsHandheld() ? kHandheldDialog : kDialog; }

int CLanguageSelectDlg::RadioOf(int index)
{
    // In the order of the language codes.
    static constexpr int radios[vm::kLanguageCount] = {IDC_ENGLISH, IDC_SPANISH, IDC_ITALIAN,
                                                       IDC_PORTUGUESE, IDC_KOREAN, IDC_TURKISH,
                                                       IDC_CHINESE, IDC_JAPANESE, IDC_GERMAN};
    static constexpr int handheldRadios[vm::kLanguageCount] = {
        IDC_ENGLISH_HANDHELD, IDC_SPANISH_HANDHELD, IDC_ITALIAN_HANDHELD,
        IDC_PORTUGUESE_HANDHELD, IDC_KOREAN_HANDHELD, IDC_TURKISH_HANDHELD,
        IDC_CHINESE_HANDHELD, IDC_JAPANESE_HANDHELD, IDC_GERMAN_HANDHELD};
    if (index < 0 || index >= vm::kLanguageCount)
        return 0;
    return vm::IsHandheld() ? handheldRadios[index] : radios[index];
}

void CLanguageSelectDlg::DoDataExchange(vm::DataExchange& dx)
{
    vm::Dialog::DoDataExchange(dx);
    vm::DDX_Radio(dx, RadioOf(0), m_nLanguage);
}

bool CLanguageSelectDlg::OnInitDialog()
{
    const QString language = vm::ReadSettingText(vm::setting::Language, vm::ReadSite::LanguageChoice);
    m_nLanguage = vm::LanguageIndexOf(language);
    vm::Dialog::OnInitDialog();
    // Only languages whose build is there can be chosen, this build's own
    // language too.
    for (int i = 0; i < vm::kLanguageCount; ++i)
        EnableItem(RadioOf(i), QFileInfo::exists(m_builds.SourceBuild(vm::LanguageCodeAt(i))));
    return true;
}

void CLanguageSelectDlg::OnOK()
{
    if (!UpdateData(true))
        return;
    // Without a choice there is nothing to switch to: the dialog stays, and
    // the program does not restart into the same question.
    if (m_nLanguage < 0 || m_nLanguage >= vm::kLanguageCount)
        return;
    EndDialog(vm::IDOK);
    vm::WriteSetting(vm::setting::Language, vm::LanguageCodeAt(m_nLanguage));
    vm::WriteSetting(vm::setting::LanguageCopyExe, 1);
    if (m_quitProgram)
        m_quitProgram();
    // The own build again, from the program folder; it switches at start.
    vm::Launcher::Current().StartProgram(m_builds.BaseProgram(), {});
}
