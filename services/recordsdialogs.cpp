/*
 * Fills the services table's records entries with makers for the customer book, the compatibility
 * groups dialog and the contents viewer. The viewer gets its file path and title before it is
 * returned to the caller.
 */
#include "services/recordsdialogs.h"

#include "records/compatibilitydlg.h"
#include "records/contentsviewerdlg.h"
#include "records/crmdlg.h"
#include "services/desktopservices.h"

namespace vm {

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

} // namespace vm
