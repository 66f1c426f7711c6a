/*
 * Picks the [Sync] key of "update.ini" from the system code and the 32-on-64-bit flag, reads the
 * installer's name under it, and opens that installer through the Launcher seam only after its
 * signature checks out.
 */
#include "deploy/syncinstaller.h"

#include "deploy/packagepaths.h"
#include "deploy/packagesignature.h"
#include "framework/privateprofile.h"
#include "framework/seams.h"

namespace vm {

QString SyncInstallerKey(int osCode, bool underWow64)
{
    // Codes 16 and up take the WMDC keys; 15 and below read ActiveSync.
    if (osCode > 15)
        return underWow64 ? QStringLiteral("WMDC64") : QStringLiteral("WMDC");
    return QStringLiteral("ActiveSync");
}

bool RunsUnderWow64() { return false; }

bool OpenSyncSoftwareInstaller(const QString& programFolder, int osCode, bool underWow64)
{
    const QString updateFolder = UpdateFolderOf(programFolder);
    const QString value = GetPrivateProfileString(QStringLiteral("Sync"), SyncInstallerKey(osCode, underWow64), {},
                                                  UpdateIniPath(updateFolder));
    const QString target = value.isEmpty() ? updateFolder : ResolveNoCase(updateFolder, value);
    // An empty value skips the check, since the folder itself is opened.
    if (!value.isEmpty() && !IsAuthentic(target, programFolder))
        return false;
    Launcher::Current().OpenDocument(target);
    return true;
}

} // namespace vm
