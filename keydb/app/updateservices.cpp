#include "keydb/app/updateservices.h"

#include "deploy/keydatarecovery.h"
#include "deploy/syncinstaller.h"
#include "deploy/updatecheck.h"
#include "keydb/app/desktopservices.h"
#include "keydb/app/velmor30app.h"
#include "keydb/app/velmor30view.h"
#include "keydb/widgets/systeminfo.h"
#include "platform/programfolder.h"

namespace vm {

void RegisterUpdateServices(DesktopServices& services)
{
    services.recoverKeyData = [] { RecoverKeyData(ProgramFolder()); };
    services.checkForUpdates = [](CVelmor30View& view) {
        const UpdateCheck check = CheckForUpdates(GetUpdateFolder());
        view.m_bHandheldUpdate = check.handheldUpdate;
        view.m_bSDCardUpdate = check.sdCardUpdate;
        ApplyUpdateCheck(check, view);
    };
    services.installSyncSoftware = [](CVelmor30View&) {
        // Whether or not the installer starts, the program makes way for it;
        // an installer that fails its check is not opened and the program
        // goes on.
        if (OpenSyncSoftwareInstaller(ProgramFolder(), SystemInfo().GetOSCode(), RunsUnderWow64()))
            CVelmor30App::PostQuitMessage(0);
    };
}

} // namespace vm
