// The desktop program's language services: the launcher's language command
// opens the language dialog, whose choice restarts the program's own build.
#include "framework/profile.h"
#include "desktop/languageservices.h"
#include "desktop/mainframe.h"
#include "desktop/velmor30view.h"
#include "language/languageselectdlg.h"
#include "tests/desktop/desktopfixture.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

class LanguageServices : public vm::test::DesktopFixture {};

TEST_F(LanguageServices, TheLauncherOpensTheLanguageDialogWhoseChoiceRestartsTheProgram)
{
    vm::AddLanguageServices(m_services);
    ASSERT_TRUE(m_services.copyLanguageBuild && m_services.runLanguageBuild && m_services.languageSelect);
    SettledProfile();
    MakeModelFolder();
    ASSERT_TRUE(Start());
    m_launcher.started.clear();

    m_onDialog = [](QDialog& d) {
        auto* dlg = dynamic_cast<CLanguageSelectDlg*>(&d);
        if (!dlg)
            return int(QDialog::Rejected);
        dlg->m_quitProgram = [] {};
        dlg->EnsureInitialized();
        dlg->CheckRadioButton(1254, 1262, 1259);
        dlg->SendCommand(vm::IDOK);
        return dlg->result();
    };
    vm::RouteCommand(View(), CVelmor30View::ID_LANGUAGE);
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0].name, "CLanguageSelectDlg");
    EXPECT_EQ(vm::Profile::App().GetString("General", "Language", "unset"), "cn");
    EXPECT_EQ(vm::Profile::App().GetInt("General", "LanguageCopyExe", 0), 1);
    ASSERT_EQ(m_launcher.started.size(), 1u);
    EXPECT_EQ(m_launcher.started[0].first,
              ProgramDir() + QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // The build's own language: the next start runs itself.
    EXPECT_FALSE(m_services.runLanguageBuild());
}

} // namespace
