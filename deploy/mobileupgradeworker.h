#pragma once
// The handheld upgrade's worker: the handheld package "tolvik_update.lcf" is
// unpacked entry by entry beside it and each file copied into a staging
// folder of the chosen installation on the connected handheld; once all are
// there they are switched in by renames. Only then does update mode delete
// what the last run wrote and the new package no longer holds, and install
// mode everything else in the folder; install mode also makes the
// Programs-menu shortcut.

#include "deploy/deploymentview.h"
#include "deploy/makerfilter.h"

#include "deploy/datestamp.h"

#include <QLocale>
#include <QString>

#include <functional>

class CTamberRAPI;

namespace vm {

class WorkerRun;

enum : int {
    IDS_PDA_ASK_START = 221,
    IDS_PDA_COMPLETED = 222,
    IDS_PDA_CANCELLED = 223,
    IDS_PDA_START = 224,
    IDS_PDA_STOP = 225,
    IDS_PDA_ASK_CONNECTED = 231,
    IDS_PDA_INSTALL_CANCELLED = 235,
    IDS_PDA_INSTALLED = 238,
    IDS_PDA_NO_INSTALLATION = 251,
    IDS_PDA_NO_ROOM = 266,
    IDS_PDA_REMOVED = 267,
    IDS_PDA_CANNOT_WRITE = 268,
    IDS_PDA_NO_SHORTCUT = 269,
    IDS_PDA_NOT_SIGNED = 270,
    IDS_PDA_REMOVED_CLEANING = 272,
    IDS_PDA_ERASE_FIRST = 274,
    IDS_PDA_MIXED = 285,
    IDS_PDA_OLD_LEFT = 286,
    IDS_PDA_EMPTIED_BEFORE = 287,
};

class MobileUpgradeView : public DeploymentView {
public:
    // The device folder of the selected installation, ending in "\", made on
    // the device when missing; "\Program Files\\" alone when none is selected.
    virtual QString GetTargetFolder() = 0;
    virtual void EndDialog(int result) = 0;
};

struct MobileUpgradeJob {
    int mode = 0;          // 0 update, 1 install
    QString updateFolder;  // ending in "/"
    QString programFolder; // holds the key the package is checked against
    FavoriteMakers makers;
    // Whether an entry is to be copied, by its stored name (the languages
    // chosen); all are when not set.
    std::function<bool(const QString&)> copyEntry;
    QLocale locale = UserLocale(); // of the date stamps
};

// The device's program-files folder (or Programs menu) with "\" at the end.
QString DeviceSpecialFolder(CTamberRAPI& rapi, int folder);

// Install-mode cleaning: every file below the folder is deleted (one row
// each) and the folders below it removed, except the files keep names (by
// their path below the folder, "/" between levels) and the folders holding them.
void DeleteDeviceFiles(CTamberRAPI& rapi, DeploymentView& view, const QString& folder,
                       const std::function<bool(const QString& relative)>& keep = {},
                       const QString& relative = {});
// The empty folders below the folder are removed; files stay.
void RemoveEmptyDeviceFolders(CTamberRAPI& rapi, const QString& folder);

// The whole run on the calling thread; returns whether it completed. A run
// that is stopped or fails leaves the installation as it was, writes no
// stamp and ends with a message saying what failed.
// Stops after the file being copied once the run is asked to; ends with the
// run idle and not stopped.
bool MobileUpgradeThreadProc(MobileUpgradeView& view, const MobileUpgradeJob& job, WorkerRun& run);

} // namespace vm
