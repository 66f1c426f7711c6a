/*
 * Adds the language and records dialogs to the desktop services and points the records host's
 * hooks at the handheld application.
 */
#include "handheld/handheldservices.h"

#include "handheld/mainframe.h"
#include "handheld/pocketvelmorapp.h"
#include "handheld/pocketvelmordoc.h"
#include "services/desktopservices.h"
#include "services/languageservices.h"
#include "services/recordsdialogs.h"
#include "records/recordshost.h"

namespace handheld {
namespace {

constexpr int kOpenKeyFromDocument = 32849;

} // namespace

void InstallHandheldServices(vm::DesktopServices& services)
{
    vm::AddLanguageServices(services);
    vm::AddRecordsDialogs(services);

    // The handheld's dialogs leave the main menu screen where it is.
    vm::RecordsHost& host = vm::RecordsHost::Current();
    // Returning nullptr leaves the records dialogs without a main window to belong to.
    host.mainWindow = []() -> QWidget* { return nullptr; };
    host.cutKey = [](const QString& keyPath, const QString& bitting) {
        CPocketVelmorApp* app = CPocketVelmorApp::Current();
        // If the application, its document or its frame is missing, the request is dropped.
        if (!app || !app->Document() || !app->MainFrame())
            return;
        app->Document()->m_strKeyPath = keyPath;
        app->Document()->m_strBitting = bitting;
        // The key path and bitting are stored on the document before the command is posted, so its
        // handler can read them.
        app->MainFrame()->PostCommand(kOpenKeyFromDocument);
    };
}

} // namespace handheld
