#include "desktop/velmor30app.h"

#include "framework/languagesupport.h"
#include "framework/messagebox.h"
#include "framework/messagetexts.h"
#include "framework/profile.h"
#include "framework/resource.h"
#include "framework/seams.h"
#include "desktop/aboutdlg.h"
#include "desktop/commandline.h"
#include "services/desktopservices.h"
#include "desktop/mainframe.h"
#include "desktop/startupnotification.h"
#include "desktop/velmor30doc.h"
#include "desktop/velmor30view.h"
#include "language/languagebuilds.h"
#include "widgets/progressdlg.h"
#include "platform/programfolder.h"
#include "platform/shellfiletype.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

constexpr int kDocString = 128;
constexpr int kPleaseWait = 213;
constexpr int kStartupWait = 1000;
constexpr int kNotificationPasses = 4;
constexpr char kUpdater[] = "lorrow";
constexpr char kKeyFileMimeType[] = "application/x-velmor-key";

CVelmor30App* g_current = nullptr;

} // namespace

CVelmor30App::CVelmor30App()
{
    Q_ASSERT(!g_current);
    g_current = this;
    SetApp(this);
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
}

CVelmor30App::~CVelmor30App()
{
    m_frame.reset();
    if (g_current == this)
        g_current = nullptr;
}

CVelmor30App* CVelmor30App::Current() { return g_current; }

QString CVelmor30App::DocString(DocStringIndex index)
{
    return vm::LoadString(kDocString).split(u'\n').value(index);
}

void CVelmor30App::PostQuitMessage(int exitCode)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
}

bool CVelmor30App::InitInstance(const QStringList& arguments)
{
    vm::Sleeper::Current().Sleep(kStartupWait);

    // The profile lives under the application title, shared by both editions.
    vm::DesktopServices& services = vm::DesktopServices::Current();
    if (vm::Profile::App().GetInt(QStringLiteral("General"), QStringLiteral("LanguageCopyExe"), 0) != 0 &&
        services.copyLanguageBuild)
        services.copyLanguageBuild();
    if (services.runLanguageBuild && services.runLanguageBuild(arguments))
        return false;

    // The wait window stays up until start-up is over, on every path.
    CProgressDlg wait;
    wait.m_strMessage = vm::LoadString(kPleaseWait);
    wait.m_bProgress = true;
    wait.Create();
    wait.repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    StartUpdater();

    m_document = std::make_unique<CVelmor30Doc>();

    for (int pass = 0; pass < kNotificationPasses; ++pass)
        vm::NotifyCompanionWindow();

    RegisterShellFileTypes();
    TakeCommandLinePresets(arguments);

    // Always a new document: a key file named opens in the key database.
    if (!OnFileNew())
        return false;

    m_frame->show();
    m_frame->repaint();
    m_frame->setAcceptDrops(true);
    return true;
}

int CVelmor30App::ExitInstance(int exitCode)
{
    m_frame.reset();
    return exitCode;
}

void CVelmor30App::StartUpdater()
{
    // From the program folder, not the current one: whatever lies in the
    // current folder under that name must not run. The updater of this
    // build's language where there is one, so that it speaks it. Nothing
    // waits for it.
    const QString code = vm::BuildLanguage();
    const QString localised =
        code.isEmpty() ? QString() : vm::ProgramFile(QStringLiteral("language/%1/%2").arg(code, QLatin1String(kUpdater)));
    const bool ownLanguage = !localised.isEmpty() && QFileInfo(localised).isFile();
    vm::Launcher::Current().StartProgram(ownLanguage ? localised : vm::ProgramFile(QLatin1String(kUpdater)), {});
}

void CVelmor30App::TakeCommandLinePresets(const QStringList& arguments)
{
    // A key file the file manager hands on is opened, never read as presets.
    QStringList rest;
    for (const QString& argument : arguments) {
        if (m_strPresetKeyFile.isEmpty() && vm::NamesKeyFile(argument, DocString(filterExt)))
            m_strPresetKeyFile = QFileInfo(argument).absoluteFilePath();
        else
            rest << argument;
    }
    const std::optional<QString> list = vm::PresetListArgument(rest);
    if (!list)
        return;
    vm::CommandLinePresets presets{m_strPresetMaker, m_strPresetModel, m_strPresetBitting};
    vm::ParsePresetList(*list, presets);
    m_strPresetMaker = presets.maker;
    m_strPresetModel = presets.model;
    m_strPresetBitting = presets.bitting;
}

void CVelmor30App::RegisterShellFileTypes()
{
    // The program in the program folder, which starts the chosen language's
    // build itself and hands it the file: a build started directly from its
    // own folder or from the copy would not know the installation.
    const vm::LanguageBuilds builds;
    const QString program =
        QFileInfo(builds.BaseProgram()).isFile() ? builds.BaseProgram() : QCoreApplication::applicationFilePath();
    vm::ShellFileType type;
    type.extension = DocString(filterExt);
    type.mimeType = QLatin1String(kKeyFileMimeType);
    type.description = DocString(filterName).section(QStringLiteral(" ("), 0, 0);
    type.desktopId = QFileInfo(program).completeBaseName();
    type.name = vm::AppTitle();
    type.comment = DocString(regFileTypeName);
    type.program = program;
    vm::RegisterShellFileType(type, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

void CVelmor30App::ClearPresets()
{
    m_strPresetMaker.clear();
    m_strPresetModel.clear();
    m_strPresetBitting.clear();
    m_strPresetKeyFile.clear();
}

bool CVelmor30App::OnFileNew()
{
    if (!m_frame) {
        auto frame = std::make_unique<CMainFrame>(*m_document);
        if (!frame->LoadFrame())
            return false;
        m_frame = std::move(frame);
    }
    if (!m_document->OnNewDocument())
        return false;
    m_frame->GetActiveView()->OnInitialUpdate();
    return true;
}

bool CVelmor30App::OpenDocumentFile(const QString& path)
{
    if (!m_frame && !OnFileNew())
        return false;
    if (!m_document->OnOpenDocument(path))
        return false;
    m_frame->GetActiveView()->OnInitialUpdate();
    return true;
}

void CVelmor30App::OnFileOpen()
{
    QFileDialog dialog(m_frame.get(), QString(), QString(),
                       DocString(filterName) + QStringLiteral(";;") + vm::msg::Text(vm::msg::kAllFiles) +
                           QStringLiteral(" (*)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (vm::DialogRunner::Current().Run(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        OpenDocumentFile(dialog.selectedFiles().constFirst());
}

void CVelmor30App::OnAppAbout()
{
    CAboutDlg about(m_frame.get());
    about.DoModal();
}
