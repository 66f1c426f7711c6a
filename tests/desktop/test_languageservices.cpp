// The desktop program's language services: the launcher's language command
// opens the language dialog, whose choice restarts the program's own build,
// which then copies and starts the chosen language build. The language
// builds are those this build made beside its programs.
#include "framework/profile.h"
#include "services/languageservices.h"
#include "desktop/mainframe.h"
#include "desktop/velmor30view.h"
#include "language/languageselectdlg.h"
#include "tests/desktop/desktopfixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QRadioButton>
#include <QTest>

namespace {

const QString kBuild = QStringLiteral(VM_PROGRAM_FOLDER);

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class LanguageServices : public vm::test::DesktopFixture {
protected:
    QString TestProgram() const { return QFileInfo(QCoreApplication::applicationFilePath()).fileName(); }

    // Opens the language dialog from the launcher and lets `choose` act in it.
    void ChooseInTheLanguageDialog(const std::function<void(CLanguageSelectDlg&)>& choose)
    {
        m_onDialog = [choose](QDialog& d) {
            auto* dlg = dynamic_cast<CLanguageSelectDlg*>(&d);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->m_quitProgram = [] {};
            dlg->EnsureInitialized();
            choose(*dlg);
            return dlg->result();
        };
        vm::RouteCommand(View(), CVelmor30View::ID_LANGUAGE);
    }
};

TEST_F(LanguageServices, TheLauncherOpensTheLanguageDialogWhoseChoiceRestartsTheProgram)
{
    vm::AddLanguageServices(m_services);
    ASSERT_TRUE(m_services.copyLanguageBuild && m_services.runLanguageBuild && m_services.languageSelect);
    SettledProfile();
    MakeModelFolder();
    ASSERT_TRUE(Start());
    m_launcher.started.clear();

    ChooseInTheLanguageDialog([](CLanguageSelectDlg& dlg) {
        dlg.CheckRadioButton(CLanguageSelectDlg::IDC_ENGLISH, CLanguageSelectDlg::IDC_GERMAN,
                             CLanguageSelectDlg::IDC_CHINESE);
        dlg.SendCommand(vm::IDOK);
    });
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0].name, "CLanguageSelectDlg");
    EXPECT_EQ(vm::Profile::App().GetString("General", "Language", "unset"), "cn");
    EXPECT_EQ(vm::Profile::App().GetInt("General", "LanguageCopyExe", 0), 1);
    ASSERT_EQ(m_launcher.started.size(), 1u);
    EXPECT_EQ(m_launcher.started[0].first, ProgramDir() + TestProgram());
    // The build's own language: the next start runs itself.
    EXPECT_FALSE(m_services.runLanguageBuild({}));
}

// The build puts every language's build beside its programs, so a fresh
// build offers the eight languages (Korean stays hidden), on the handheld
// too.
TEST_F(LanguageServices, OnAFreshBuildTheDialogOffersTheEightLanguages)
{
    const vm::ProgramFolderScope folder(kBuild);
    const std::pair<const char*, vm::Edition> programs[] = {
        {"velmor5", vm::Edition::Desktop}, {"key-selvik", vm::Edition::SecondDesktop}, {"tolvik5", vm::Edition::Handheld}};
    for (const auto& [program, edition] : programs) {
        SCOPED_TRACE(program);
        const vm::EditionScope scope(edition);
        CLanguageSelectDlg dlg(nullptr, vm::LanguageBuilds(QLatin1String(program)));
        dlg.EnsureInitialized();
        for (int i = 0; i < vm::kLanguageCount; ++i) {
            const QString code = vm::LanguageCodeAt(i);
            const int radio = CLanguageSelectDlg::RadioOf(i);
            EXPECT_EQ(dlg.IsItemEnabled(radio), code != "kr") << code.toStdString();
            EXPECT_EQ(dlg.IsItemShown(radio), code != "kr") << code.toStdString();
            EXPECT_EQ(QFileInfo(kBuild + "language/" + code + "/" + program).isExecutable(), code != "kr");
        }
        if (const QString shots = qEnvironmentVariable("VM_SHOTS"); !shots.isEmpty())
            dlg.grab().save(QStringLiteral("%1/language-dialog-%2.png").arg(shots, QLatin1String(program)));
    }
}

// Turkish chosen by clicking in the dialog: the program restarts its own
// build, which copies the Turkish build beside itself and starts that copy.
TEST_F(LanguageServices, ChoosingTurkishRestartsIntoTheTurkishBuild)
{
    vm::AddLanguageServices(m_services);
    const QString turkish = kBuild + "language/tr/velmor5";
    ASSERT_TRUE(QDir().mkpath(ProgramDir() + "language/tr"));
    ASSERT_TRUE(QFile::copy(turkish, ProgramDir() + "language/tr/" + TestProgram()));
    SettledProfile();
    MakeModelFolder();
    ASSERT_TRUE(Start());
    m_launcher.started.clear();

    ChooseInTheLanguageDialog([](CLanguageSelectDlg& dlg) {
        dlg.show();
        EXPECT_TRUE(dlg.IsItemEnabled(CLanguageSelectDlg::IDC_TURKISH));
        EXPECT_FALSE(dlg.IsItemEnabled(CLanguageSelectDlg::IDC_ENGLISH)); // no English build in this folder
        QTest::mouseClick(dlg.item(CLanguageSelectDlg::IDC_TURKISH), Qt::LeftButton);
        QTest::mouseClick(dlg.item(vm::IDOK), Qt::LeftButton);
    });
    EXPECT_EQ(vm::Profile::App().GetString("General", "Language", "unset"), "tr");
    EXPECT_EQ(vm::Profile::App().GetInt("General", "LanguageCopyExe", 0), 1);
    ASSERT_EQ(m_launcher.started.size(), 1u);
    EXPECT_EQ(m_launcher.started[0].first, ProgramDir() + TestProgram());

    // The restarted build: it copies the Turkish build and starts the copy
    // instead of showing itself.
    m_launcher.started.clear();
    NewApp();
    EXPECT_FALSE(Start());
    EXPECT_EQ(Frame(), nullptr);
    const QString copy = ProgramDir() + "_atv" + TestProgram();
    EXPECT_EQ(Bytes(copy), Bytes(turkish));
    EXPECT_TRUE(QFileInfo(copy).isExecutable());
    EXPECT_EQ(vm::Profile::App().GetInt("General", "LanguageCopyExe", -1), 0);
    ASSERT_EQ(m_launcher.started.size(), 1u);
    EXPECT_EQ(m_launcher.started[0].first, copy);
    EXPECT_TRUE(m_launcher.started[0].second.isEmpty());
    EXPECT_TRUE(m_prompter.shown.empty());
}

// The first start asks the language first, and the machine setup only once
// the language dialog is answered; OK without a choice keeps the dialog.
TEST_F(LanguageServices, TheFirstStartAsksTheLanguageFirstAndOkWithoutAChoiceKeepsTheDialog)
{
    vm::AddLanguageServices(m_services);
    MakeModelFolder();
    const QString shots = qEnvironmentVariable("VM_SCREENSHOTS");
    bool keptOpen = false;
    std::vector<QString> shown;
    m_onDialog = [&](QDialog& d) {
        d.show();
        shown.push_back(NameOf(d));
        if (!shots.isEmpty()) {
            // The dialog over the launcher, as the operator meets it.
            QImage screen = Frame()->grab().toImage();
            QPainter painter(&screen);
            const QPixmap dialog = d.grab();
            painter.drawPixmap((screen.width() - dialog.width()) / 2, (screen.height() - dialog.height()) / 2, dialog);
            screen.save(QStringLiteral("%1/first-start-%2.png").arg(shots).arg(shown.size()));
        }
        auto* language = dynamic_cast<CLanguageSelectDlg*>(&d);
        if (!language)
            return int(QDialog::Rejected);
        language->m_quitProgram = [] {};
        QTest::mouseClick(language->item(vm::IDOK), Qt::LeftButton);
        keptOpen = language->isVisible() && language->result() == 0;
        QTest::mouseClick(language->item(vm::IDCANCEL), Qt::LeftButton);
        return language->result();
    };
    ASSERT_TRUE(Start());
    const std::size_t started = m_launcher.started.size();
    DispatchPosted();

    EXPECT_TRUE(keptOpen);
    EXPECT_EQ(m_opened, (std::vector<Opened>{{"CLanguageSelectDlg", 1}, {"CInitialSetupDlg", 1}}));
    EXPECT_EQ(vm::Profile::App().GetString("General", "Language", "unset"), "unset");
    EXPECT_EQ(vm::Profile::App().GetInt("General", "LanguageCopyExe", 0), 0);
    EXPECT_EQ(m_launcher.started.size(), started); // no restart
}

} // namespace
