#include "desktop/desktoprecords.h"

#include "desktop/desktopservices.h"
#include "desktop/mainframe.h"
#include "desktop/velmor30app.h"
#include "desktop/velmor30doc.h"
#include "records/compatibilitydlg.h"
#include "records/contentsviewerdlg.h"
#include "records/crmdlg.h"
#include "records/recordshost.h"

namespace vm {
namespace {

constexpr int kOpenKeyFromDocument = 32849;

} // namespace

void AddRecordsDialogs(DesktopServices& services)
{
    services.customerBook = [](QWidget* parent) { return std::make_unique<CCRMDlg>(parent); };
    services.compatibilityGroups = [](QWidget* parent) { return std::make_unique<CCompatibilityDlg>(parent); };
    services.contentsViewer = [](QWidget* parent, const QString& file, const QString& title) {
        auto viewer = std::make_unique<CContentsViewerDlg>(parent);
        viewer->m_strFilePath = file;
        viewer->m_strTitle = title;
        return viewer;
    };
}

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
        if (!app || !app->Document() || !app->MainFrame())
            return;
        app->Document()->m_strKeyPath = keyPath;
        app->Document()->m_strBitting = bitting;
        app->MainFrame()->PostCommand(kOpenKeyFromDocument);
    };
}

} // namespace vm
