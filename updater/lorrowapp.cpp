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
    const vm::InstallationPaths paths(programFolder);
    vm::RecoverInstallation(paths);
    // One updater per installation: a second one would fetch and switch
    // over the first one's files.
    vm::UpdaterUpdateFolder(paths);
    vm::InstallationLock updating(paths, vm::InstallationLock::Kind::Updater);
    if (!updating.TryLock()) {
        vm::Prompter::Current().MessageBox(vm::LoadString(vm::IDS_ALREADY_UPDATING), {}, vm::MB_OK | vm::MB_ICONINFORMATION);
        return false;
    }
    if (!vm::IsUpdateServerReachable(paths))
        return false;
    if (!vm::IsNewerUpdateAvailable(paths, QLocale(), m_released))
        return false;
    CLorrowDlg dlg(paths);
    dlg.DoModal();
    return false;
}
