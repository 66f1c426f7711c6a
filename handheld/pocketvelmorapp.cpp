/*
 * The application object registers itself as the one current application and binds the about and
 * new-document commands. InitInstance first may copy or run a language build through
 * DesktopServices. It then creates the document and calls OnFileNew, which builds the main window
 * the first time and runs the document's new-document step, and finally shows the window. Later
 * new-document commands reuse the same frame and document.
 */
#include "handheld/pocketvelmorapp.h"

#include "framework/profile.h"
#include "handheld/aboutdlg.h"
#include "handheld/mainframe.h"
#include "handheld/pocketvelmordoc.h"
#include "handheld/pocketvelmorview.h"
#include "services/desktopservices.h"

namespace handheld {
namespace {

CPocketVelmorApp* g_current = nullptr;

} // namespace

CPocketVelmorApp::CPocketVelmorApp()
{
    // A second application object is not allowed while one is current.
    Q_ASSERT(!g_current);
    g_current = this;
    SetApp(this);
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
}

CPocketVelmorApp::~CPocketVelmorApp()
{
    // The frame is destroyed first, while this object is still registered through SetApp and
    // g_current.
    m_frame.reset();
    if (g_current == this)
        g_current = nullptr;
    SetApp(nullptr);
}

CPocketVelmorApp* CPocketVelmorApp::Current() { return g_current; }

bool CPocketVelmorApp::InitInstance(const QStringList& arguments)
{
    vm::DesktopServices& services = vm::DesktopServices::Current();
    // Profile value General/LanguageCopyExe, when nonzero and the service exists, copies the
    // language build.
    if (vm::Profile::App().GetInt(QStringLiteral("General"), QStringLiteral("LanguageCopyExe"), 0) != 0 &&
        services.copyLanguageBuild)
        services.copyLanguageBuild();
    // A language build that reports it ran ends the start before any document or window exists.
    if (services.runLanguageBuild && services.runLanguageBuild(arguments))
        return false;

    m_document = std::make_unique<CPocketVelmorDoc>();
    if (!OnFileNew())
        return false;
    m_frame->show();
    m_frame->update();
    return true;
}

bool CPocketVelmorApp::OnFileNew()
{
    if (!m_frame) {
        auto frame = std::make_unique<CMainFrame>(*m_document);
        if (!frame->LoadFrame())
            return false;
        m_frame = std::move(frame);
        // Set once, when the frame is first made. Later calls to OnNewDocument reach the view
        // through the frame, so a new-document command ends in ID_KEY_DATABASE (1105).
        m_document->sendCommand = [this](int command) { vm::RouteCommand(m_frame.get(), command); };
    }
    if (!m_document->OnNewDocument())
        return false;
    // Runs after every new document, so button styling, the key-data check and the video item's
    // visibility are redone each time.
    m_frame->GetActiveView()->OnInitialUpdate();
    return true;
}

void CPocketVelmorApp::OnAppAbout()
{
    CAboutDlg about(m_frame.get());
    about.DoModal();
}

} // namespace handheld
