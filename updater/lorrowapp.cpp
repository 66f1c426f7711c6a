#include "updater/lorrowapp.h"

#include "platform/programfolder.h"
#include "updater/lorrowdlg.h"
#include "updater/updateworker.h"

bool CLorrowApp::InitInstance() { return InitInstance(vm::ProgramFolder()); }

bool CLorrowApp::InitInstance(const QString& programFolder)
{
    if (!vm::IsUpdateServerReachable(programFolder))
        return false;
    if (!vm::IsNewerUpdateAvailable(programFolder))
        return false;
    CLorrowDlg dlg(programFolder);
    dlg.DoModal();
    return false;
}
