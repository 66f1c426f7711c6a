#pragma once
// The SD-card upgrade's worker: card by card, the first selected drive of
// the dialog is cleaned (erase mode: everything; update mode: what the last
// run's entry list names) and the package "sdm_update.lcf" is written into
// its root, each file logged.

#include "deploy/deploymentview.h"
#include "deploy/makerfilter.h"

#include <QLocale>
#include <QString>

#include <atomic>

class QThread;

// The running worker, none while idle: the dialog's busy flag.
extern std::atomic<QThread*> g_hSdUpgradeThread;
// Set by Stop; read by the worker after each written file.
extern std::atomic<int> g_bSdUpgradeCancel;

namespace vm {

// The dialog as the worker sees it. The drive list is read afresh at each
// card, since the operator may change the selection during a run.
class SdUpgradeView : public DeploymentView {
public:
    // The root of the first selected drive, empty when none is selected.
    virtual QString FirstSelectedDrive() = 0;
    virtual void DeselectFirstSelectedDrive() = 0;
};

struct SdUpgradeJob {
    QString updateFolder; // ending in "/"
    bool erase = false;
    // Read on the user-interface thread when the run starts, right after the
    // operator confirmed them.
    FavoriteMakers makers;
    QLocale locale; // of the date stamps
};

// Strings of the SD-card upgrade.
enum : int {
    IDS_SD_ASK_START = 216,
    IDS_SD_COMPLETED = 217,
    IDS_SD_CANCELLED = 218,
    IDS_SD_START = 219,
    IDS_SD_STOP = 220,
    IDS_DEPLOY_DELETING_OLD = 226,
    IDS_DEPLOY_DELETING = 227,
    IDS_DEPLOY_DELETED = 228,
    IDS_DEPLOY_CLEARING_FOLDERS = 229,
    IDS_DEPLOY_UPDATING = 230,
    IDS_DEPLOY_DONE = 232,
    IDS_DEPLOY_CANCELLED = 233,
};

// Whether anything named "_startup" (in any letter case) is in the root.
bool HasStartupMarker(const QString& root);

// The cleaning of update mode: deletes what the entry list names below the
// root (one row each) and then the folders that have become empty.
void DeleteOldSdFiles(SdUpgradeView& view, const QString& root, const QString& listPath);
// The cleaning of erase mode: everything below the root.
void EraseSdCard(SdUpgradeView& view, const QString& root);

// The whole run, on the calling thread. Ends with g_hSdUpgradeThread cleared
// and g_bSdUpgradeCancel reset; returns 1.
int SdUpgradeThreadProc(SdUpgradeView& view, const SdUpgradeJob& job);

} // namespace vm
