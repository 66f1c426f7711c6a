#pragma once
// The launcher's command that starts the installer of the handheld's
// synchronisation software named in "update.ini" [Sync].

#include <QString>

namespace vm {

// The [Sync] key for a system: "WMDC64" or "WMDC" above code 15 (by whether
// the process runs as 32-bit on a 64-bit system), else "ActiveSync".
QString SyncInstallerKey(int osCode, bool underWow64);

// Whether this process runs as a 32-bit program on a 64-bit Windows. No
// such layer exists here.
bool RunsUnderWow64();

// Reads the installer from the update folder's "update.ini" and opens it
// through the Launcher seam once its signature is good against the
// installation's key; an empty value opens the update folder itself. True
// when something was opened (whether or not it started): the program then
// quits so that the installer can run. False when the installer failed its
// check: nothing was opened and the program goes on.
bool OpenSyncSoftwareInstaller(const QString& programFolder, int osCode, bool underWow64);

} // namespace vm
