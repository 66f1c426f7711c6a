/*
 * Gives each test a desktop application in a temporary folder, with its own program folder,
 * profile, window folder and XDG_DATA_HOME. SetUp installs recording and scripted seams, then the
 * service table, then a dialog runner handler, and finally creates the app. TearDown ends the app
 * first and then undoes the rest in reverse order. NewApp can replace the app within a test, and
 * Start runs its InitInstance.
 */
#include "tests/desktop/desktopfixture.h"

#include "framework/profile.h"
#include "desktop/mainframe.h"
#include "desktop/velmor30view.h"
#include "platform/programwindows.h"
#include "services/deploymentdialogs.h"
#include "services/languageservices.h"
#include "services/recordsdialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>

namespace vm::test {

void DesktopFixture::SetUp()
{
    // Every path below depends on the temporary folder.
    ASSERT_TRUE(m_tmp.isValid());
    ASSERT_TRUE(QDir().mkpath(ProgramDir()));
    Profile::UseFile(m_tmp.path() + QStringLiteral("/profile.ini"));
    m_programFolder = std::make_unique<ProgramFolderScope>(ProgramDir());
    ProgramWindow::UseFolder(m_tmp.path() + QStringLiteral("/windows"));
    // Saved so TearDown can restore it; a null array means the variable was unset.
    m_oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", DataDir().toLocal8Bit());

    // Each scope keeps its fake installed until the scope is reset in TearDown.
    m_sleeperScope = std::make_unique<SeamScope<Sleeper>>(&m_sleeper);
    m_launcherScope = std::make_unique<SeamScope<Launcher>>(&m_launcher);
    m_prompterScope = std::make_unique<SeamScope<Prompter>>(&m_prompter);
    m_runnerScope = std::make_unique<SeamScope<DialogRunner>>(&m_runner);
    // The program's own dialogs; the language builds are other programs,
    // which a test runs only where it says so.
    AddLanguageServices(m_services);
    // Clearing these two keeps tests from launching language builds unless a test sets them
    // itself.
    m_services.copyLanguageBuild = nullptr;
    m_services.runLanguageBuild = nullptr;
    AddRecordsDialogs(m_services);
    AddDeploymentDialogs(m_services);
    DesktopServices::Install(&m_services);
    // A dialog opened from inside another's handler is recorded at depth 2. Posted events run
    // before m_onDialog answers, as in a modal loop, and the answer is Rejected when no handler is
    // set.
    m_runner.handler = [this](QDialog& dialog) {
        ++m_depth;
        m_opened.push_back({NameOf(dialog), m_depth});
        m_log.push_back(QStringLiteral("open ") + NameOf(dialog));
        DispatchPosted();
        const int result = m_onDialog ? m_onDialog(dialog) : int(QDialog::Rejected);
        --m_depth;
        return result;
    };
    NewApp();
}

void DesktopFixture::TearDown()
{
    // The app ends while services and seams are still installed, so its destruction still sees the
    // fakes.
    m_app.reset();
    DesktopServices::Install(nullptr);
    m_runnerScope.reset();
    m_prompterScope.reset();
    m_launcherScope.reset();
    m_sleeperScope.reset();
    if (m_oldDataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", m_oldDataHome);
    ProgramWindow::UseFolder({});
    m_programFolder.reset();
}

void DesktopFixture::NewApp()
{
    // The old app is destroyed before the new one is built, so two never coexist.
    m_app.reset();
    m_app = std::make_unique<CVelmor30App>();
}

bool DesktopFixture::Start(const QStringList& arguments) { return m_app->InitInstance(arguments); }

void DesktopFixture::DispatchPosted() { QCoreApplication::processEvents(); }

CMainFrame* DesktopFixture::Frame() const { return m_app->MainFrame(); }

// Null when there is no main frame.
CVelmor30View* DesktopFixture::View() const { return Frame() ? Frame()->GetActiveView() : nullptr; }

void DesktopFixture::WriteProfile(const QString& section, const QString& key, const QString& value)
{
    Profile::App().WriteString(section, key, value);
}

void DesktopFixture::SettledProfile()
{
    WriteProfile(QStringLiteral("General"), QStringLiteral("Language"), QStringLiteral("Chinese"));
    WriteProfile(QStringLiteral("MACHINING"), QStringLiteral("PORT"), QStringLiteral("COM3"));
}

void DesktopFixture::MakeModelFolder(const QString& name) { ASSERT_TRUE(QDir(ProgramDir()).mkpath(name)); }

QString DesktopFixture::NameOf(const QDialog& dialog)
{
    // A dialog with no object name is named by its class name.
    return dialog.objectName().isEmpty() ? QString::fromLatin1(dialog.metaObject()->className())
                                         : dialog.objectName();
}

} // namespace vm::test
