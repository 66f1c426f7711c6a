#include "updater/lorrowapp.h"

#include "deploy/installation.h"
#include "framework/resource.h"
#include "framework/seams.h"
#include "platform/programfolder.h"
#include "updater/lorrowdlg.h"
#include "updater/updateworker.h"

bool CLorrowApp::InitInstance() { return InitInstance(vm::ProgramFolder()); }

bool CLorrowApp::InitInstance(const QString& programFolder)
{
    vm::RecoverInstallation(programFolder);
    // One updater per installation: a second one would fetch and switch
    // over the first one's files.
    vm::UpdaterUpdateFolder(programFolder);
    vm::InstallationLock updating(programFolder, vm::InstallationLock::Kind::Updater);
    if (!updating.TryLock()) {
        vm::Prompter::Current().MessageBox(vm::LoadString(vm::IDS_ALREADY_UPDATING), {}, vm::MB_OK | vm::MB_ICONINFORMATION);
        return false;
    }
    if (!vm::IsUpdateServerReachable(programFolder))
        return false;
    if (!vm::IsNewerUpdateAvailable(programFolder, QLocale(), m_released))
        return false;
    CLorrowDlg dlg(programFolder);
    dlg.DoModal();
    return false;
}
