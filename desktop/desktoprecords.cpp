/*
 * Points the records host at the desktop program. Its main window is the application's main frame.
 * Cutting a key stores the path and bitting in the document, then posts the open-key command to
 * the frame.
 */
#include "desktop/desktoprecords.h"

#include "services/desktopservices.h"
#include "desktop/mainframe.h"
#include "desktop/velmor30app.h"
#include "desktop/velmor30doc.h"
#include "services/recordsdialogs.h"
#include "records/recordshost.h"

namespace vm {
namespace {

constexpr int kOpenKeyFromDocument = 32849;

} // namespace

void InstallDesktopRecords(DesktopServices& services)
{
    AddRecordsDialogs(services);
    RecordsHost& host = RecordsHost::Current();
    host.mainWindow = []() -> QWidget* {
        CVelmor30App* app = CVelmor30App::Current();
        return app ? app->MainFrame() : nullptr;
    };
    host.cutKey = [](const QString& keyPath, const QString& bitting) {
        CVelmor30App* app = CVelmor30App::Current();
        // With no application, document or frame, the request is dropped.
        if (!app || !app->Document() || !app->MainFrame())
            return;
        app->Document()->m_strKeyPath = keyPath;
        app->Document()->m_strBitting = bitting;
        app->MainFrame()->PostCommand(kOpenKeyFromDocument);
    };
}

} // namespace vm
