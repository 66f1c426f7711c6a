#include "desktop/velmor30app.h"

#include "framework/messagebox.h"
#include "framework/messagetexts.h"
#include "machine/link/machinesettings.h"
#include "framework/resource.h"
#include "framework/seams.h"
#include "desktop/aboutdlg.h"
#include "desktop/commandline.h"
#include "services/desktopservices.h"
#include "desktop/mainframe.h"
#include "desktop/startupnotification.h"
#include "desktop/velmor30doc.h"
#include "desktop/velmor30view.h"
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
    if (vm::ReadSettingInt(vm::setting::LanguageCopyExe, vm::ReadSite::ProgramStart) != 0 &&
        services.copyLanguageBuild)
        services.copyLanguageBuild();
    if (services.runLanguageBuild && services.runLanguageBuild())
        return false;

    // The wait window stays up until start-up is over, on every path.
    CProgressDlg wait;
    wait.m_strMessage = vm::LoadString(kPleaseWait);
    wait.m_bProgress = true;
    wait.Create();
    wait.repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    // From the program folder, not the current one: whatever lies in the
    // current folder under that name must not run. Nothing waits for it.
    vm::Launcher::Current().StartProgram(vm::ProgramFile(QLatin1String(kUpdater)), {});

    m_document = std::make_unique<CVelmor30Doc>();

    for (int pass = 0; pass < kNotificationPasses; ++pass)
        vm::NotifyCompanionWindow();

    RegisterShellFileTypes();
    TakeCommandLinePresets(arguments);

    // Always a new document: an argument is a preset list, never a file.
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

void CVelmor30App::TakeCommandLinePresets(const QStringList& arguments)
{
    const std::optional<QString> list = vm::PresetListArgument(arguments);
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
    const QString program = QCoreApplication::applicationFilePath();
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
